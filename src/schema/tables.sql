-- Jelava Profesional Plus - Tour and Travel: the tables of the main database.
--
-- Runs on an empty database whose default character set is utf8mb4 with the
-- collation utf8mb4_general_ci, and the tables take that default, so text
-- comparisons stay case-insensitive. Tables come in dependency order: a
-- table is created after every table its foreign keys refer to, so the
-- script also runs with foreign-key checks on.
--
-- The upgrade passes take single CREATE TABLE statements out of this script
-- to add a missing table to an older database: keep one statement per
-- table, each starting with "CREATE TABLE `name`" at the start of a line.
-- No text in this file may contain a semicolon.

-- ---------------------------------------------------------------------------
-- Users, employees, settings and numbering

CREATE TABLE `userlevel` (
  `iduserlevel` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(40) NOT NULL DEFAULT '',
  `kewenangan` SET('h01','h02','h03','h04','h05','h06','h07','h08','h09','h10','h11','h12','h13','h14','h15','h16','h17','h18','h19','h20','h21','h22','h23','h24','h25','h26','h27','h28','h29','h30','h31','h32','h33','h34','h35','h36','h37','h38','h39','h40','h41','h42','h43','h44','h45','h46','h47','h48','h49','h50','h51','h52','h53','h54','h55','h56','h57','h58','h59','h60','h61','h62','h63','h64') DEFAULT NULL,
  `hanyabaca` SET('h01','h02','h03','h04','h05','h06','h07','h08','h09','h10','h11','h12','h13','h14','h15','h16','h17','h18','h19','h20','h21','h22','h23','h24','h25','h26','h27','h28','h29','h30','h31','h32','h33','h34','h35','h36','h37','h38','h39','h40','h41','h42','h43','h44','h45','h46','h47','h48','h49','h50','h51','h52','h53','h54','h55','h56','h57','h58','h59','h60','h61','h62','h63','h64') DEFAULT NULL,
  PRIMARY KEY (`iduserlevel`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `karyawan` (
  `idkaryawan` INT(11) NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(20) NOT NULL,
  `nama` VARCHAR(60) DEFAULT '',
  `alamat` VARCHAR(150) DEFAULT '',
  `telp` VARCHAR(15) DEFAULT '',
  `tptlahir` VARCHAR(40) DEFAULT '',
  `tgllahir` DATE DEFAULT NULL,
  `jnskelamin` ENUM('Laki-laki','Perempuan') DEFAULT NULL,
  `goldarah` ENUM('A','B','AB','O') DEFAULT NULL,
  `agama` VARCHAR(20) DEFAULT '',
  `statusnikah` ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup') DEFAULT 'Belum Nikah',
  `pekerjaan` VARCHAR(40) DEFAULT '',
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  `img` BLOB NULL,
  `ttd` BLOB NULL,
  PRIMARY KEY (`idkaryawan`),
  UNIQUE KEY `kode` (`kode`),
  KEY `nama` (`nama`),
  KEY `nonaktif` (`nonaktif`)
) ENGINE=InnoDB;

-- Rights of a level for the menu indexes its two sets cannot hold (64 and
-- up: package transfer, fee marketing): one row per index, view and print
-- in hanyabaca, insert, edit and delete in kewenangan.
CREATE TABLE `userlevelhak` (
  `iduserlevel` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL,
  `hanyabaca` TINYINT(1) NOT NULL DEFAULT 0,
  `kewenangan` TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`iduserlevel`,`idx`),
  CONSTRAINT `userlevelhak_userlevel` FOREIGN KEY (`iduserlevel`) REFERENCES `userlevel` (`iduserlevel`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- pwd holds an Argon2id hash string (or, for accounts not yet migrated,
-- the MD5 digest of the password).
CREATE TABLE `user` (
  `iduser` INT(11) NOT NULL AUTO_INCREMENT,
  `uname` VARCHAR(20) DEFAULT '',
  `pwd` VARCHAR(255) DEFAULT '',
  `nama` VARCHAR(40) DEFAULT '',
  `iduserlevel` INT(11) NOT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  PRIMARY KEY (`iduser`),
  UNIQUE KEY `uname` (`uname`),
  KEY `iduserlevel` (`iduserlevel`),
  KEY `idkaryawan` (`idkaryawan`),
  CONSTRAINT `user_level` FOREIGN KEY (`iduserlevel`) REFERENCES `userlevel` (`iduserlevel`) ON DELETE NO ACTION ON UPDATE CASCADE
) ENGINE=InnoDB;

-- Failed logins by user: every workstation counts the same tries.
CREATE TABLE `logingagal` (
  `iduser` INT(11) NOT NULL,
  `jumlah` INT(11) NOT NULL DEFAULT 0,
  `terakhir` DATETIME NULL DEFAULT NULL,
  `tunggusampai` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`iduser`)
) ENGINE=InnoDB;

CREATE TABLE `setting` (
  `nama` VARCHAR(20) NOT NULL,
  `nilai` BLOB NULL,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `nota` (
  `id` TINYINT(3) UNSIGNED NOT NULL,
  `nomor` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `prefix` VARCHAR(16) NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE `applog` (
  `aid` INT(11) NOT NULL AUTO_INCREMENT,
  `aname` VARCHAR(20) NOT NULL DEFAULT '',
  `adate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `alog` TEXT NULL,
  `aupdate` TIMESTAMP NULL DEFAULT NULL,
  `h` CHAR(32) DEFAULT NULL,
  `aver` VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (`aid`),
  KEY `adate` (`adate`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Regions and other reference tables

CREATE TABLE `propinsi` (
  `idpropinsi` INT(3) NOT NULL,
  `nama` VARCHAR(200) NULL,
  PRIMARY KEY (`idpropinsi`)
) ENGINE=InnoDB;

CREATE TABLE `kota` (
  `idkota` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  `idpropinsi` INT(3) NULL,
  PRIMARY KEY (`idkota`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

-- A copy of kota with its province link, kept in step with kota by id at
-- every login.
CREATE TABLE `kotakab` (
  `idkota` INT(11) NOT NULL DEFAULT 0,
  `nama` VARCHAR(60) DEFAULT '',
  `idpropinsi` INT(3) DEFAULT NULL,
  PRIMARY KEY (`idkota`)
) ENGINE=InnoDB;

CREATE TABLE `kecamatan` (
  `idkota` INT(3) NULL,
  `idkecamatan` INT(3) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(200) NULL,
  PRIMARY KEY (`idkecamatan`)
) ENGINE=InnoDB;

CREATE TABLE `kelurahan` (
  `idkecamatan` INT(3) NULL,
  `idkelurahan` INT(3) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(200) NULL,
  PRIMARY KEY (`idkelurahan`)
) ENGINE=InnoDB;

CREATE TABLE `pekerjaan` (
  `idpekerjaan` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idpekerjaan`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `tempatkerja` (
  `idtempatkerja` INT(11) NOT NULL AUTO_INCREMENT,
  `namatempatkerja` VARCHAR(30) NULL,
  `alamattempatkerja` VARCHAR(60) NULL,
  `telp` VARCHAR(20) NULL,
  PRIMARY KEY (`idtempatkerja`)
) ENGINE=InnoDB;

CREATE TABLE `bank` (
  `idbank` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idbank`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `matauang` (
  `kodeuang` CHAR(3) NOT NULL,
  `namauang` VARCHAR(60) DEFAULT '',
  `acuan` TINYINT(1) NOT NULL DEFAULT 0,
  `kursbeli` DECIMAL(17,2) DEFAULT 1.00,
  `kursjual` DECIMAL(17,2) DEFAULT 1.00,
  `tglupdate` DATETIME DEFAULT NULL,
  PRIMARY KEY (`kodeuang`)
) ENGINE=InnoDB;

CREATE TABLE `penyimpan` (
  `idpenyimpan` INT(11) NOT NULL AUTO_INCREMENT,
  `jenis` SMALLINT(6) NOT NULL DEFAULT 1,
  `kodeuang` CHAR(3) NOT NULL,
  `idbank` INT(11) DEFAULT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `nama` VARCHAR(30) DEFAULT '',
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  `kodeakun` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`idpenyimpan`),
  UNIQUE KEY `penyimpan` (`jenis`,`kodeuang`,`idbank`,`idkaryawan`),
  KEY `kodeuang` (`kodeuang`),
  KEY `jenis` (`jenis`),
  KEY `idbank` (`idbank`),
  KEY `idkaryawan` (`idkaryawan`),
  CONSTRAINT `penyimpan_bank` FOREIGN KEY (`idbank`) REFERENCES `bank` (`idbank`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `penyimpan_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `penyimpan_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`)
) ENGINE=InnoDB;

CREATE TABLE `syarat` (
  `idsyarat` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idsyarat`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `barang` (
  `idbarang` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idbarang`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `maskapai` (
  `idmaskapai` INT(11) NOT NULL AUTO_INCREMENT,
  `namamaskapai` VARCHAR(50) NULL,
  `alamat` VARCHAR(150) NULL,
  `telp` VARCHAR(15) NULL,
  PRIMARY KEY (`idmaskapai`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Pilgrims

CREATE TABLE `peserta` (
  `idpeserta` INT(11) NOT NULL AUTO_INCREMENT,
  `noktp` VARCHAR(20) DEFAULT '',
  `nama` VARCHAR(60) DEFAULT '',
  `namaayah` VARCHAR(60) DEFAULT '',
  `namaibu` VARCHAR(60) DEFAULT '',
  `alamat` VARCHAR(150) DEFAULT '',
  `telp` VARCHAR(15) DEFAULT '',
  `hp` VARCHAR(15) DEFAULT '',
  `tgllahir` DATE DEFAULT NULL,
  `jnskelamin` ENUM('Laki-laki','Perempuan') DEFAULT NULL,
  `goldarah` ENUM('A','B','AB','O') DEFAULT NULL,
  `agama` VARCHAR(20) DEFAULT '',
  `statusnikah` ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup') DEFAULT 'Belum Nikah',
  `pekerjaan` VARCHAR(40) DEFAULT '',
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  `idkota` INT(11) DEFAULT NULL,
  `idkotalahir` INT(11) DEFAULT NULL,
  `img` BLOB NULL,
  `idpesertaonline` INT(11) DEFAULT NULL,
  `jenismember` ENUM('silver','gold','platinum') DEFAULT 'silver',
  `input_date` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `last_update` DATETIME NULL,
  `idtempatkerja` INT(11) NULL,
  `idpekerjaan` INT(11) NOT NULL DEFAULT 0,
  `nip` VARCHAR(50) NOT NULL DEFAULT '',
  `jabatan` VARCHAR(50) NOT NULL DEFAULT '',
  `idpropinsi` INT(11) NOT NULL DEFAULT 0,
  `idkecamatan` INT(11) NOT NULL DEFAULT 0,
  `idkelurahan` INT(11) NOT NULL DEFAULT 0,
  `pendidikan` ENUM('TK','SD','SMP','SMA','D1','D2','D3','D4','S1','S2','S3','Tidak Bersekolah') NULL,
  `nobpjs` VARCHAR(100) DEFAULT NULL,
  `kewarganegaraan` VARCHAR(3) DEFAULT 'WNI',
  `versi` INT(11) NOT NULL DEFAULT 0,
  `versitabungan` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idpeserta`),
  UNIQUE KEY `noktp` (`noktp`),
  KEY `nama` (`nama`),
  KEY `nonaktif` (`nonaktif`),
  KEY `idkota` (`idkota`),
  KEY `idkotalahir` (`idkotalahir`),
  KEY `idpesertaonline` (`idpesertaonline`),
  KEY `idtempatkerja` (`idtempatkerja`),
  CONSTRAINT `peserta_kota` FOREIGN KEY (`idkota`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `peserta_kotalahir` FOREIGN KEY (`idkotalahir`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `peserta_ibfk_1` FOREIGN KEY (`idtempatkerja`) REFERENCES `tempatkerja` (`idtempatkerja`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pesertaonline` (
  `idpeserta` INT(11) NOT NULL AUTO_INCREMENT,
  `noktp` VARCHAR(20) DEFAULT NULL,
  `nama` VARCHAR(60) DEFAULT NULL,
  `namaayah` VARCHAR(60) DEFAULT NULL,
  `namaibu` VARCHAR(60) DEFAULT NULL,
  `alamat` VARCHAR(150) DEFAULT NULL,
  `telp` VARCHAR(15) DEFAULT NULL,
  `hp` VARCHAR(15) DEFAULT NULL,
  `idkotalahir` INT(11) DEFAULT NULL,
  `tgllahir` DATE DEFAULT NULL,
  `jnskelamin` ENUM('Laki-laki','Perempuan') DEFAULT NULL,
  `goldarah` ENUM('A','B','AB','O') DEFAULT NULL,
  `agama` VARCHAR(20) NOT NULL DEFAULT 'Islam',
  `statusnikah` ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup') DEFAULT NULL,
  `pekerjaan` VARCHAR(40) DEFAULT NULL,
  `nonaktif` TINYINT(1) DEFAULT 1,
  `iduser` INT(11) DEFAULT NULL,
  PRIMARY KEY (`idpeserta`),
  UNIQUE KEY `noktp` (`noktp`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Packages

CREATE TABLE `jnspaket` (
  `idjnspaket` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(20) DEFAULT '',
  `jenis` VARCHAR(50) NULL,
  PRIMARY KEY (`idjnspaket`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `tipekamar` (
  `idtipekamar` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  `jmlbed` SMALLINT(6) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idtipekamar`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `pakettravel` (
  `idpakettravel` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(100) DEFAULT '',
  `deskripsi` VARCHAR(250) DEFAULT '',
  `lamawaktu` VARCHAR(20) DEFAULT '',
  `airlines` VARCHAR(250) NULL DEFAULT '',
  `akomodasi` VARCHAR(250) NULL DEFAULT '',
  `kodeuang` CHAR(3) DEFAULT '',
  `harga` DECIMAL(17,2) NOT NULL DEFAULT 0.00,
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  `idjnspaket` INT(11) NOT NULL,
  `bulanke` TINYINT(4) DEFAULT NULL,
  `blnthnberangkat` DATE DEFAULT NULL,
  `quota` SMALLINT(6) NOT NULL DEFAULT 0,
  `jadwalberangkat` DATETIME DEFAULT NULL,
  `jadwalpulang` DATETIME DEFAULT NULL,
  `pesawatberangkat` VARCHAR(20) NOT NULL DEFAULT '',
  `pesawatpulang` VARCHAR(20) NOT NULL DEFAULT '',
  `berangkat` TINYINT(1) NOT NULL DEFAULT 0,
  `idtipekamar` INT(11) DEFAULT NULL,
  PRIMARY KEY (`idpakettravel`),
  UNIQUE KEY `nama` (`nama`),
  KEY `kodeuang` (`kodeuang`),
  KEY `nonaktif` (`nonaktif`),
  KEY `idjnspaket` (`idjnspaket`),
  KEY `jadwalberangkat` (`jadwalberangkat`),
  KEY `idtipekamar` (`idtipekamar`),
  CONSTRAINT `pakettravel_pakettravel` FOREIGN KEY (`idjnspaket`) REFERENCES `jnspaket` (`idjnspaket`) ON UPDATE CASCADE,
  CONSTRAINT `pakettravel_tipekamar` FOREIGN KEY (`idtipekamar`) REFERENCES `tipekamar` (`idtipekamar`),
  CONSTRAINT `paket_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`),
  CONSTRAINT `tipekamar` FOREIGN KEY (`idtipekamar`) REFERENCES `tipekamar` (`idtipekamar`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- The airlines of a package have no natural key (an airline may fly both
-- legs), so the rows carry an invisible surrogate key: "select *" and
-- inserts without a column list see the four columns only.
CREATE TABLE `pakettravelmaskapai` (
  `idpakettravelmaskapai` INT(11) NOT NULL INVISIBLE AUTO_INCREMENT,
  `idpakettravel` INT(11) NULL,
  `idmaskapai` INT(11) NULL,
  `status` ENUM('berangkat','pulang','transit') NULL,
  `transit` TINYINT(1) NULL DEFAULT 0,
  PRIMARY KEY (`idpakettravelmaskapai`),
  KEY `idpakettravel` (`idpakettravel`),
  KEY `idmaskapai` (`idmaskapai`),
  CONSTRAINT `pakettravelmaskapai_ibfk_1` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE,
  CONSTRAINT `pakettravelmaskapai_ibfk_2` FOREIGN KEY (`idmaskapai`) REFERENCES `maskapai` (`idmaskapai`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `fasilitas` (
  `idpakettravel` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL,
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  `untuk` ENUM('semua','laki-laki','perempuan') DEFAULT 'semua',
  PRIMARY KEY (`idpakettravel`,`idx`),
  KEY `idpakettravel` (`idpakettravel`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `fasilitas_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE,
  CONSTRAINT `fasilitas_pakettravel` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `biayalain` (
  `idbiayalain` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  `kodeuang` CHAR(3) NOT NULL,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `jenis` TINYINT(1) NOT NULL DEFAULT 0,
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idbiayalain`),
  UNIQUE KEY `nama` (`nama`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `biayalain_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Partners, bookings, deposits and fees

CREATE TABLE `jnsagen` (
  `idjnsagen` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(30) NULL DEFAULT '',
  PRIMARY KEY (`idjnsagen`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `agen` (
  `idagen` INT(11) NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(20) NOT NULL,
  `nama` VARCHAR(60) DEFAULT '',
  `alamat` VARCHAR(150) DEFAULT '',
  `telp` VARCHAR(30) DEFAULT '',
  `nonaktif` TINYINT(1) NOT NULL DEFAULT 0,
  `img` BLOB NULL,
  `idjnsagen` INT(11) NOT NULL,
  `idagendari` INT(11) DEFAULT NULL,
  `pinbbm` VARCHAR(10) DEFAULT '',
  `norekening` VARCHAR(15) DEFAULT '',
  `email` VARCHAR(30) DEFAULT '',
  `tglgabung` DATE DEFAULT NULL,
  `nominaldeposit` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `fee` DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idagen`),
  UNIQUE KEY `kode` (`kode`),
  KEY `nama` (`nama`),
  KEY `nonaktif` (`nonaktif`),
  KEY `idjnsagen` (`idjnsagen`)
) ENGINE=InnoDB AUTO_INCREMENT=30;

CREATE TABLE `agendeposit` (
  `iddeposit` INT(11) NOT NULL AUTO_INCREMENT,
  `idagen` INT(11) NULL,
  `nomor` VARCHAR(20) NULL,
  `tanggal` DATETIME NULL,
  `kodeuang` VARCHAR(3) NULL,
  `kurs` DECIMAL(19,4) NULL DEFAULT 1.0000,
  `masuk` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `keluar` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `idkaryawan` INT(11) NULL,
  `keterangan` VARCHAR(200) NULL,
  `idpenyimpan` INT(11) NULL DEFAULT 0,
  `versi` INT(11) NOT NULL DEFAULT 0,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`iddeposit`),
  UNIQUE KEY `nomor` (`nomor`)
) ENGINE=InnoDB;

CREATE TABLE `booking` (
  `idbooking` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME DEFAULT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) DEFAULT NULL,
  `idagen` INT(11) NOT NULL,
  `idpakettravel` INT(11) DEFAULT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `biayapaket` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `qtybooking` SMALLINT(6) NOT NULL DEFAULT 0,
  `posted` TINYINT(1) DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `qtybonus` SMALLINT(6) NOT NULL DEFAULT 0,
  `totalbooking` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `nilaibooking` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `potongan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `tambahan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kodeuangtitipan` CHAR(3) DEFAULT NULL,
  `titipan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `lunas` TINYINT(1) NOT NULL DEFAULT 0,
  `versi` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idbooking`),
  UNIQUE KEY `agen_paket` (`idagen`,`idpakettravel`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idagen` (`idagen`),
  KEY `idpakettravel` (`idpakettravel`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `booking_agen` FOREIGN KEY (`idagen`) REFERENCES `agen` (`idagen`) ON UPDATE CASCADE,
  CONSTRAINT `booking_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `booking_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`),
  CONSTRAINT `booking_pakettravel` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE,
  CONSTRAINT `booking_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `bookingbiaya` (
  `idbooking` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `biaya` DECIMAL(19,4) DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) DEFAULT 0.0000,
  `titipan` DECIMAL(19,4) DEFAULT 0.0000,
  `kursawal` DECIMAL(19,4) DEFAULT 1.0000,
  `kursbatal` DECIMAL(19,4) DEFAULT 1.0000,
  PRIMARY KEY (`idbooking`,`kodeuang`),
  KEY `idbooking` (`idbooking`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `bookingbiaya_booking` FOREIGN KEY (`idbooking`) REFERENCES `booking` (`idbooking`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `bookingbiaya_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- No screen writes bayarkan, titipkan, kodeuangbayar and kursbayarkan: they
-- keep their defaults.
CREATE TABLE `bookingbayar` (
  `idbookingbayar` INT(11) NOT NULL AUTO_INCREMENT,
  `idbooking` INT(11) NOT NULL,
  `seq` SMALLINT(6) DEFAULT 1,
  `idagen` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `selisihkurs` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kodeuangselisih` CHAR(3) DEFAULT NULL,
  `jnsbayar` ENUM('Tunai','Transfer','Cek/BG') DEFAULT 'Tunai',
  `idbank` INT(11) DEFAULT NULL,
  `noac` VARCHAR(15) DEFAULT '',
  `posted` TINYINT(1) DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `bayarkan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `titipkan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kodeuangbayar` CHAR(3) NOT NULL DEFAULT '',
  `kursbayarkan` DECIMAL(19,4) DEFAULT 1.0000,
  PRIMARY KEY (`idbookingbayar`),
  UNIQUE KEY `nomor` (`nomor`),
  UNIQUE KEY `idbooking_seq` (`idbooking`,`seq`),
  KEY `idbooking` (`idbooking`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idagen` (`idagen`),
  KEY `iduser` (`iduser`),
  KEY `idbank` (`idbank`),
  KEY `tanggal` (`tanggal`),
  CONSTRAINT `bookingbayar_agen` FOREIGN KEY (`idagen`) REFERENCES `agen` (`idagen`) ON UPDATE CASCADE,
  CONSTRAINT `bookingbayar_bank` FOREIGN KEY (`idbank`) REFERENCES `bank` (`idbank`) ON UPDATE CASCADE,
  CONSTRAINT `bookingbayar_booking` FOREIGN KEY (`idbooking`) REFERENCES `booking` (`idbooking`) ON UPDATE CASCADE,
  CONSTRAINT `bookingbayar_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `bookingbayar_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `bookingbayar_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `bookingbayardtl` (
  `idbookingbayar` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) DEFAULT 0.0000,
  `bayarkan` DECIMAL(19,4) DEFAULT 0.0000,
  `titipkan` DECIMAL(19,4) DEFAULT 0.0000,
  PRIMARY KEY (`idbookingbayar`,`kodeuang`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idbookingbayar` (`idbookingbayar`),
  CONSTRAINT `bookingbayardtl_bookingbayar` FOREIGN KEY (`idbookingbayar`) REFERENCES `bookingbayar` (`idbookingbayar`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `bookingbayardtl_matauang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `bookingfasilitas` (
  `idbooking` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 1,
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  PRIMARY KEY (`idbooking`,`idx`),
  KEY `idbooking` (`idbooking`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `bookingfasilitas_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE,
  CONSTRAINT `bookingfasilitas_booking` FOREIGN KEY (`idbooking`) REFERENCES `booking` (`idbooking`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `settingfee` (
  `idjnspaket` INT(11) NOT NULL,
  `idjnsagen` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NULL,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  PRIMARY KEY (`idjnspaket`,`idjnsagen`),
  KEY `idjnspaket` (`idjnspaket`),
  KEY `idjnsagen` (`idjnsagen`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `settingfee_jnsagen` FOREIGN KEY (`idjnsagen`) REFERENCES `jnsagen` (`idjnsagen`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `settingfee_jnspaket` FOREIGN KEY (`idjnspaket`) REFERENCES `jnspaket` (`idjnspaket`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `settingfee_matauang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Travel documents of a pilgrim

CREATE TABLE `paspor` (
  `idpaspor` INT(11) NOT NULL AUTO_INCREMENT,
  `idpeserta` INT(11) NOT NULL,
  `tanggal` DATE NOT NULL,
  `nomor` VARCHAR(20) NOT NULL,
  `tglberlaku` DATE NOT NULL,
  `nama` VARCHAR(60) NOT NULL,
  `idkota` INT(11) NOT NULL,
  PRIMARY KEY (`idpaspor`),
  UNIQUE KEY `pesertatanggal` (`idpeserta`,`tanggal`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idkota` (`idkota`),
  CONSTRAINT `paspor_kota` FOREIGN KEY (`idkota`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `paspor_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `visa` (
  `idvisa` INT(11) NOT NULL AUTO_INCREMENT,
  `idpeserta` INT(11) NOT NULL,
  `tanggal` DATE NOT NULL,
  `nomor` VARCHAR(20) NOT NULL,
  `tglberlaku` DATE NOT NULL,
  `nama` VARCHAR(60) NOT NULL,
  `idkota` INT(11) NOT NULL,
  `provider` VARCHAR(200) DEFAULT NULL,
  PRIMARY KEY (`idvisa`),
  UNIQUE KEY `pesertatanggal` (`idpeserta`,`tanggal`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idkota` (`idkota`),
  CONSTRAINT `visa_kota` FOREIGN KEY (`idkota`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `visa_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `asuransi` (
  `idasuransi` INT(11) NOT NULL AUTO_INCREMENT,
  `idpeserta` INT(11) NOT NULL,
  `tanggal` DATE NOT NULL,
  `nomor` VARCHAR(20) NOT NULL,
  `tglberlaku` DATE NOT NULL,
  `nama` VARCHAR(60) NOT NULL,
  `idkota` INT(11) NOT NULL,
  `provider` VARCHAR(200) DEFAULT NULL,
  PRIMARY KEY (`idasuransi`),
  UNIQUE KEY `pesertatanggal` (`idpeserta`,`tanggal`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idkota` (`idkota`),
  CONSTRAINT `asuransi_kota` FOREIGN KEY (`idkota`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `asuransi_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Registrations

CREATE TABLE `pendaftaranonline` (
  `idpendaftaran` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idpeserta` INT(11) NOT NULL,
  `pesertaonline` TINYINT(1) DEFAULT 1,
  `idpakettravel` INT(11) NOT NULL,
  `paspor_nama` VARCHAR(60) DEFAULT NULL,
  `paspor_nomor` VARCHAR(20) DEFAULT NULL,
  `paspor_tanggal` DATE DEFAULT NULL,
  `paspor_tglberlaku` DATE DEFAULT NULL,
  `idbank` INT(11) DEFAULT NULL,
  `jenisbayar` ENUM('uang muka','pelunasan') DEFAULT NULL,
  `jumlah_bayar` DECIMAL(17,2) DEFAULT NULL,
  `norek_peserta` VARCHAR(20) DEFAULT NULL,
  `atasnama_rek_peserta` VARCHAR(60) DEFAULT NULL,
  `namafile_bukti` VARCHAR(100) DEFAULT NULL,
  `cash` TINYINT(1) DEFAULT NULL,
  `telahdikonfirmasi` TINYINT(1) DEFAULT 0,
  `iduser` INT(11) DEFAULT NULL,
  `idkantor` INT(11) DEFAULT NULL,
  PRIMARY KEY (`idpendaftaran`),
  KEY `iduser` (`iduser`),
  KEY `idkantor` (`idkantor`)
) ENGINE=InnoDB;

CREATE TABLE `pendaftaran` (
  `idpendaftaran` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `nomor` VARCHAR(30) NOT NULL DEFAULT '',
  `idpeserta` INT(11) NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `idpakettravel` INT(11) NOT NULL,
  `blnthnberangkat` DATE NOT NULL,
  `pernahhajiumroh` TINYINT(1) NOT NULL DEFAULT 0,
  `tahunhajiumroh` SMALLINT(1) DEFAULT NULL,
  `hubungan` VARCHAR(40) DEFAULT '',
  `ketentuanlain` VARCHAR(80) DEFAULT '',
  `pembimbing` TINYINT(1) NOT NULL DEFAULT 0,
  `idkotacabang` INT(11) DEFAULT NULL,
  `idagen` INT(11) DEFAULT NULL,
  `idbooking` INT(11) DEFAULT NULL,
  `buatpaspor` TINYINT(1) NOT NULL DEFAULT 0,
  `cekmedis` TINYINT(1) NOT NULL DEFAULT 0,
  `kodeuangpaket` CHAR(3) NOT NULL,
  `kurspaket` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `biayapaket` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `lunas` TINYINT(1) NOT NULL DEFAULT 0,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `statusjadwal` TINYINT(1) NOT NULL DEFAULT 0,
  `nokursiberangkat` VARCHAR(10) DEFAULT '',
  `nokursipulang` VARCHAR(10) DEFAULT '',
  `statusfasilitas` TINYINT(1) NOT NULL DEFAULT 0,
  `statuscekmedis` TINYINT(1) NOT NULL DEFAULT 0,
  `statuspaspor` TINYINT(1) NOT NULL DEFAULT 0,
  `idpaspor` INT(11) DEFAULT NULL,
  `statusvisa` TINYINT(1) DEFAULT 0,
  `idvisa` INT(11) DEFAULT NULL,
  `statusberangkat` TINYINT(1) NOT NULL DEFAULT 0,
  `batal` TINYINT(1) NOT NULL DEFAULT 0,
  `versi` INT(11) NOT NULL DEFAULT 0,
  `tanpadp` TINYINT(1) NOT NULL DEFAULT 0,
  `idtipekamar` INT(11) DEFAULT NULL,
  `idpendaftaranonline` INT(11) DEFAULT NULL,
  `idtempatkerjapeserta` INT(11) NULL,
  `hitungfee` TINYINT(1) NULL DEFAULT 0,
  `idasuransi` INT(11) NOT NULL DEFAULT 0,
  `statusasuransi` ENUM('Belum Diisi','Lengkap') NULL,
  PRIMARY KEY (`idpendaftaran`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `batal` (`batal`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idpakettravel` (`idpakettravel`),
  KEY `kodeuangpaket` (`kodeuangpaket`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idkotacabang` (`idkotacabang`),
  KEY `idpaspor` (`idpaspor`),
  KEY `idvisa` (`idvisa`),
  KEY `idagen` (`idagen`),
  KEY `agen_paket` (`idagen`,`idpakettravel`),
  KEY `paket_batal` (`idpakettravel`,`batal`),
  KEY `idbooking` (`idbooking`),
  KEY `idtipekamar` (`idtipekamar`),
  UNIQUE KEY `idpendaftaranonline` (`idpendaftaranonline`),
  KEY `tanpadp` (`tanpadp`),
  KEY `idtempatkerjapeserta` (`idtempatkerjapeserta`),
  CONSTRAINT `pendaftaran_agen` FOREIGN KEY (`idagen`) REFERENCES `agen` (`idagen`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_booking` FOREIGN KEY (`idbooking`) REFERENCES `booking` (`idbooking`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_kodeuangpaket` FOREIGN KEY (`kodeuangpaket`) REFERENCES `matauang` (`kodeuang`),
  CONSTRAINT `pendaftaran_kotacabang` FOREIGN KEY (`idkotacabang`) REFERENCES `kota` (`idkota`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_pakettravel` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_paspor` FOREIGN KEY (`idpaspor`) REFERENCES `paspor` (`idpaspor`),
  CONSTRAINT `pendaftaran_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_tipekamar` FOREIGN KEY (`idtipekamar`) REFERENCES `tipekamar` (`idtipekamar`),
  CONSTRAINT `pendaftaran_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_visa` FOREIGN KEY (`idvisa`) REFERENCES `visa` (`idvisa`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftaran_ibfk_1` FOREIGN KEY (`idtempatkerjapeserta`) REFERENCES `tempatkerja` (`idtempatkerja`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftarbiaya` (
  `idpendaftaran` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `biaya` DECIMAL(19,4) DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) DEFAULT 0.0000,
  `titipan` DECIMAL(19,4) DEFAULT 0.0000,
  `kursawal` DECIMAL(19,4) DEFAULT 1.0000,
  `kursbatal` DECIMAL(19,4) DEFAULT 1.0000,
  PRIMARY KEY (`idpendaftaran`,`kodeuang`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `pendaftarbiaya_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbiaya_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftarbiayalain` (
  `idpendaftaran` INT(11) NOT NULL,
  `idx` TINYINT(1) NOT NULL DEFAULT 1,
  `idbiayalain` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `biaya` DECIMAL(19,4) DEFAULT 0.0000,
  `potongan` DECIMAL(19,4) DEFAULT 0.0000,
  `kurs` DECIMAL(19,4) DEFAULT 1.0000,
  PRIMARY KEY (`idpendaftaran`,`idx`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idbiayalain` (`idbiayalain`),
  CONSTRAINT `pendaftarbiayalain_biayalain` FOREIGN KEY (`idbiayalain`) REFERENCES `biayalain` (`idbiayalain`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbiayalain_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbiayalain_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftarwaris` (
  `idpendaftaran` INT(11) NOT NULL,
  `idx` TINYINT(1) NOT NULL DEFAULT 1,
  `nama` VARCHAR(60) NOT NULL,
  `tgllahir` DATE NOT NULL,
  `hubungan` VARCHAR(20) DEFAULT '',
  `keterangan` VARCHAR(100) DEFAULT '',
  PRIMARY KEY (`idpendaftaran`,`idx`),
  KEY `idpendaftaran` (`idpendaftaran`),
  CONSTRAINT `pendaftarwaris_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftardokumen` (
  `idpendaftaran` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 1,
  `idsyarat` INT(11) NOT NULL,
  `img` MEDIUMBLOB NULL,
  `diserahkan` TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idpendaftaran`,`idx`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idsyarat` (`idsyarat`),
  CONSTRAINT `pendaftardokumen_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `pendaftardokumen_syarat` FOREIGN KEY (`idsyarat`) REFERENCES `syarat` (`idsyarat`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftarfasilitas` (
  `idpendaftaran` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 1,
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  `qtyfasilitas` DECIMAL(19,4) DEFAULT 0.0000,
  `qtydiberikan` DECIMAL(19,4) DEFAULT 0.0000,
  `qtylangsung` DECIMAL(19,4) DEFAULT 0.0000,
  `laki` INT(11) NOT NULL DEFAULT 0,
  `perempuan` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idpendaftaran`,`idx`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `pendaftarfasilitas_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarfasilitas_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `cekmedis` (
  `idcekmedis` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(15) NOT NULL DEFAULT '',
  `idpendaftaran` INT(11) NOT NULL,
  `idpeserta` INT(11) NOT NULL,
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `lunas` TINYINT(1) NOT NULL DEFAULT 0,
  `keterangan` VARCHAR(150) DEFAULT '',
  `tempat` VARCHAR(100) NOT NULL DEFAULT '',
  `vaksin` VARCHAR(100) NOT NULL DEFAULT '',
  `hasil` ENUM('Belum ada hasil','Memenuhi syarat','Tidak memenuhi syarat') NOT NULL DEFAULT 'Belum ada hasil',
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `versi` INT(11) NOT NULL DEFAULT 0,
  `nomorunik` VARCHAR(15) AS (NULLIF(`nomor`, '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`idcekmedis`),
  UNIQUE KEY `nomor` (`nomorunik`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `cekmedis_pendaftaran` (`idpendaftaran`),
  KEY `cekmedis_peserta` (`idpeserta`),
  KEY `cekmedis_karyawan` (`idkaryawan`),
  KEY `cekmedis_user` (`iduser`),
  CONSTRAINT `cekmedis_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `cekmedis_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `cekmedis_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `cekmedis_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `cekmedis_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Payments, deposits of cash, cancellations and savings

CREATE TABLE `setoruang` (
  `idsetoruang` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `sumber` TINYINT(1) NOT NULL DEFAULT 0,
  `kodeuang` CHAR(3) NOT NULL,
  `nominal` DECIMAL(19,4) DEFAULT 0.0000,
  `idpenyimpan` INT(11) NOT NULL,
  PRIMARY KEY (`idsetoruang`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  CONSTRAINT `setoruang_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `setoruang_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `setoruang_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `setoruang_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- The payment screens do not write kodeuangbiaya: it starts empty.
CREATE TABLE `pendaftarbayar` (
  `idpendaftarbayar` INT(11) NOT NULL AUTO_INCREMENT,
  `idpendaftaran` INT(11) NOT NULL,
  `seq` SMALLINT(6) DEFAULT 1,
  `idpeserta` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `selisihkurs` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kodeuangselisih` CHAR(3) DEFAULT NULL,
  `jnsbayar` ENUM('Tunai','Transfer','Cek') DEFAULT 'Tunai',
  `idbank` INT(11) DEFAULT NULL,
  `noac` VARCHAR(15) DEFAULT '',
  `posted` TINYINT(1) DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `kodeuangbiaya` CHAR(3) NOT NULL DEFAULT '',
  `statuskas` TINYINT(1) NOT NULL DEFAULT 0,
  `idsetoruang` INT(11) DEFAULT NULL,
  `kursbiaya` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `statuscair` TINYINT(1) NOT NULL DEFAULT 0,
  `idtabunganpeserta` INT(11) DEFAULT NULL,
  PRIMARY KEY (`idpendaftarbayar`),
  UNIQUE KEY `nomor` (`nomor`),
  UNIQUE KEY `idpendaftaran_seq` (`idpendaftaran`,`seq`),
  KEY `kodeuangbiaya` (`kodeuangbiaya`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idsetoruang` (`idsetoruang`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idpeserta` (`idpeserta`),
  KEY `iduser` (`iduser`),
  KEY `idbank` (`idbank`),
  KEY `idtabunganpeserta` (`idtabunganpeserta`),
  CONSTRAINT `pendaftarbayar_bank` FOREIGN KEY (`idbank`) REFERENCES `bank` (`idbank`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_setoruang` FOREIGN KEY (`idsetoruang`) REFERENCES `setoruang` (`idsetoruang`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayar_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pendaftarbayardtl` (
  `idpendaftarbayar` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) DEFAULT 0.0000,
  `bayarkan` DECIMAL(19,4) DEFAULT 0.0000,
  `titipkan` DECIMAL(19,4) DEFAULT 0.0000,
  PRIMARY KEY (`idpendaftarbayar`,`kodeuang`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpendaftarbayar` (`idpendaftarbayar`),
  CONSTRAINT `pendaftarbayardtl_matauang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `pendaftarbayardtl_pendaftarbayar` FOREIGN KEY (`idpendaftarbayar`) REFERENCES `pendaftarbayar` (`idpendaftarbayar`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pembatalan` (
  `idpendaftaran` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `alasan` VARCHAR(150) DEFAULT '',
  `hargapaket` DECIMAL(17,2) DEFAULT 0.00,
  `sudahbayar` DECIMAL(17,2) DEFAULT 0.00,
  `biayapembatalan` DECIMAL(17,2) DEFAULT 0.00,
  `bayarpembatalan` DECIMAL(17,2) DEFAULT 0.00,
  `pengembalian` DECIMAL(17,2) DEFAULT 0.00,
  `dibatalkan` TINYINT(1) NOT NULL DEFAULT 0,
  `dibatalkanoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `idxpendaftarwaris` TINYINT(1) DEFAULT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `iduser` INT(11) NOT NULL,
  `idpenyimpan` INT(11) NOT NULL,
  `posted` TINYINT(1) DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `idpendaftaranbaru` INT(11) DEFAULT NULL,
  PRIMARY KEY (`idpendaftaran`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `pembatalan_karyawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idpendaftaranbaru` (`idpendaftaranbaru`),
  CONSTRAINT `pembatalan_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `pembatalan_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalan_pendaftaranbaru` FOREIGN KEY (`idpendaftaranbaru`) REFERENCES `pendaftaran` (`idpendaftaran`),
  CONSTRAINT `pembatalan_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON DELETE NO ACTION ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `tabunganpeserta` (
  `idtabunganpeserta` INT(11) NOT NULL AUTO_INCREMENT,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `idpeserta` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `idpenyimpan` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `keterangan` VARCHAR(150) NOT NULL DEFAULT '',
  `tgledit` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `iduser` INT(11) NOT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) NULL,
  `idpendaftarbayar` INT(11) DEFAULT NULL,
  `nomorunik` VARCHAR(25) AS (NULLIF(`nomor`, '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`idtabunganpeserta`),
  UNIQUE KEY `nomor` (`nomorunik`),
  UNIQUE KEY `idpendaftarbayar` (`idpendaftarbayar`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `kodeuang` (`kodeuang`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `tabunganpeserta_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `tabunganpeserta_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `tabunganpeserta_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `tabunganpeserta_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `tabunganpeserta_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `tabunganpeserta_pendaftarbayar` FOREIGN KEY (`idpendaftarbayar`) REFERENCES `pendaftarbayar` (`idpendaftarbayar`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Departure schedules, hotels and rooming

CREATE TABLE `kotatujuan` (
  `idkotatujuan` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idkotatujuan`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `hotel` (
  `idhotel` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  `idkota` INT(11) NOT NULL,
  `alamat` VARCHAR(150) NULL,
  `telp` VARCHAR(15) NULL,
  PRIMARY KEY (`idhotel`),
  UNIQUE KEY `nama` (`nama`),
  KEY `hotel_kota` (`idkota`),
  CONSTRAINT `hotel_kota` FOREIGN KEY (`idkota`) REFERENCES `kotatujuan` (`idkotatujuan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `hotelruang` (
  `idhotel` INT(11) NOT NULL,
  `idtipekamar` INT(11) NOT NULL,
  `tersedia` TINYINT(1) NULL,
  `jmlruang` INT(3) NULL,
  PRIMARY KEY (`idhotel`,`idtipekamar`),
  KEY `idtipekamar` (`idtipekamar`),
  CONSTRAINT `hotelruang_ibfk_1` FOREIGN KEY (`idhotel`) REFERENCES `hotel` (`idhotel`) ON DELETE CASCADE,
  CONSTRAINT `hotelruang_ibfk_2` FOREIGN KEY (`idtipekamar`) REFERENCES `tipekamar` (`idtipekamar`) ON DELETE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `jadwal` (
  `idpakettravel` INT(11) NOT NULL,
  `keterangan` VARCHAR(100) NOT NULL DEFAULT '',
  `quota` SMALLINT(6) NOT NULL DEFAULT 0,
  `jadwalberangkat` DATETIME NOT NULL,
  `jadwalpulang` DATETIME NOT NULL,
  `pesawatberangkat` VARCHAR(20) NOT NULL DEFAULT '',
  `pesawatpulang` VARCHAR(20) NOT NULL DEFAULT '',
  `berangkat` TINYINT(1) NOT NULL DEFAULT 0,
  `idpesawatberangkat` INT(11) NULL,
  `idpesawatpulang` INT(11) NULL,
  PRIMARY KEY (`idpakettravel`),
  CONSTRAINT `penjadwalan_pakettravel` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `jadwalhotel` (
  `idpakettravel` INT(11) NOT NULL,
  `idx` INT(11) NOT NULL,
  `tanggal` DATE NOT NULL,
  `idhotel` INT(11) NOT NULL,
  `idkota` INT(11) NOT NULL,
  `keterangan` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idpakettravel`,`idx`),
  KEY `idhotel` (`idhotel`),
  KEY `idkota` (`idkota`),
  KEY `idpakettravel` (`idpakettravel`),
  CONSTRAINT `jadwalhotel_hotel` FOREIGN KEY (`idhotel`) REFERENCES `hotel` (`idhotel`) ON UPDATE CASCADE,
  CONSTRAINT `jadwalhotel_jadwal` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE,
  CONSTRAINT `jadwalhotel_kota` FOREIGN KEY (`idkota`) REFERENCES `kotatujuan` (`idkotatujuan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `roominglist` (
  `idpakettravel` INT(11) NOT NULL,
  `tanggal` DATE NOT NULL,
  `idpendaftaran` INT(11) NOT NULL,
  `idhotel` INT(11) NOT NULL,
  `idtipekamar` INT(11) NOT NULL,
  `nokamar` VARCHAR(20) DEFAULT NULL,
  `keterangan` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idpakettravel`,`tanggal`,`idhotel`,`idpendaftaran`),
  KEY `idtipekamar` (`idtipekamar`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `tanggal` (`tanggal`),
  KEY `idhotel` (`idhotel`),
  KEY `idpakettravel` (`idpakettravel`),
  CONSTRAINT `roominglist_hotel` FOREIGN KEY (`idhotel`) REFERENCES `hotel` (`idhotel`) ON UPDATE CASCADE,
  CONSTRAINT `roominglist_jadwal` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE,
  CONSTRAINT `roominglist_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `roominglist_tipekamar` FOREIGN KEY (`idtipekamar`) REFERENCES `tipekamar` (`idtipekamar`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Manifests

CREATE TABLE `manifest` (
  `idmanifest` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `keterangan` VARCHAR(150) DEFAULT '',
  `idpakettravel` INT(11) DEFAULT NULL,
  `idjenismanifest` INT(3) NULL,
  PRIMARY KEY (`idmanifest`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idpakettravel` (`idpakettravel`),
  UNIQUE KEY `paketjenis` (`idpakettravel`,`idjenismanifest`),
  CONSTRAINT `manifest_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `manifest_pakettravel` FOREIGN KEY (`idpakettravel`) REFERENCES `pakettravel` (`idpakettravel`) ON UPDATE CASCADE,
  CONSTRAINT `manifest_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `manifestdtl` (
  `idmanifest` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 0,
  `idpendaftaran` INT(11) NOT NULL,
  `hubungan` VARCHAR(20) DEFAULT '',
  `ket` VARCHAR(10) DEFAULT '',
  `namawaris` VARCHAR(50) NOT NULL DEFAULT '',
  `hubwaris` VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (`idmanifest`,`idx`),
  KEY `idpendaftaran` (`idpendaftaran`),
  CONSTRAINT `manifestdtl_manifest` FOREIGN KEY (`idmanifest`) REFERENCES `manifest` (`idmanifest`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `manifestdtl_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `kolommanifest` (
  `nama` VARCHAR(60) NOT NULL DEFAULT '',
  `judul` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`nama`),
  UNIQUE KEY `judul` (`judul`)
) ENGINE=InnoDB;

CREATE TABLE `jenismanifest` (
  `idjenismanifest` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idjenismanifest`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

-- namakolom is part of the primary key and therefore cannot be null.
CREATE TABLE `jenismanifestkolom` (
  `idjenismanifest` INT(11) NOT NULL AUTO_INCREMENT,
  `kolomke` INT(2) NOT NULL DEFAULT 0,
  `namakolom` VARCHAR(100) NOT NULL,
  `judulkolom` VARCHAR(100) NULL,
  PRIMARY KEY (`idjenismanifest`,`namakolom`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Passport, visa and insurance applications

CREATE TABLE `permohonanpaspor` (
  `idpermohonanpaspor` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `idpeserta` INT(11) NOT NULL,
  `idpendaftaran` INT(11) DEFAULT NULL,
  `perkiraanbiaya` DECIMAL(19,4) DEFAULT 0.0000,
  `biaya` DECIMAL(19,4) DEFAULT 0.0000,
  `dp` DECIMAL(19,4) DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) DEFAULT 0.0000,
  `lunas` TINYINT(1) NOT NULL DEFAULT 0,
  `batal` TINYINT(1) NOT NULL DEFAULT 0,
  `biayapembatalan` DECIMAL(19,4) DEFAULT 0.0000,
  `statuspermohonan` ENUM('Belum diproses','Sedang diproses','Sudah jadi','Sudah diambil') DEFAULT 'Belum diproses',
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanpaspor`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `tanggal` (`tanggal`),
  KEY `permohonanpaspor_karyawan` (`idkaryawan`),
  KEY `permohonanpaspor_peserta` (`idpeserta`),
  KEY `permohonanpaspor_pendaftaran` (`idpendaftaran`),
  KEY `permohonanpaspor_user` (`iduser`),
  CONSTRAINT `permohonanpaspor_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanpaspor_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanpaspor_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanpaspor_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- The processing row is written in two stages: handing in writes the first
-- columns, the result later writes tglkeluar and nomornota, and clearing a
-- result writes tglkeluar back to null. Hence tglkeluar takes null and
-- nomornota starts empty. The office's receipt number is unique among the
-- results; nomornotaunik (hidden from select *) is null while it is empty,
-- so the rows without a result never clash.
CREATE TABLE `uruspaspor` (
  `idpermohonanpaspor` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `keteranganmasuk` VARCHAR(80) NOT NULL DEFAULT '',
  `jadi` TINYINT(1) NOT NULL DEFAULT 0,
  `tglkeluar` DATETIME NULL DEFAULT NULL,
  `nomornota` VARCHAR(15) NOT NULL DEFAULT '',
  `idkaryawan2` INT(11) DEFAULT NULL,
  `keterangankeluar` VARCHAR(80) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `diambil` TINYINT(1) NOT NULL DEFAULT 0,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `idpaspor` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `nomornotaunik` VARCHAR(15) AS (NULLIF(`nomornota`, '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`idpermohonanpaspor`),
  UNIQUE KEY `nomornota` (`nomornotaunik`),
  KEY `tanggal` (`tanggal`),
  KEY `uruspaspor_karyawan` (`idkaryawan`),
  KEY `uruspaspor_karyawan2` (`idkaryawan2`),
  KEY `uruspaspor_user` (`iduser`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idpaspor` (`idpaspor`),
  CONSTRAINT `uruspaspor_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `uruspaspor_karyawan2` FOREIGN KEY (`idkaryawan2`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `uruspaspor_paspor` FOREIGN KEY (`idpaspor`) REFERENCES `paspor` (`idpaspor`),
  CONSTRAINT `uruspaspor_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `uruspaspor_permohonanpaspor` FOREIGN KEY (`idpermohonanpaspor`) REFERENCES `permohonanpaspor` (`idpermohonanpaspor`) ON UPDATE CASCADE,
  CONSTRAINT `uruspaspor_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `serahterimapaspor` (
  `idpermohonanpaspor` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `sudahbayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `diterimaoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `idpaspor` INT(11) DEFAULT NULL,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanpaspor`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `serahterimapaspor_karyawan` (`idkaryawan`),
  KEY `serahterimapaspor_user` (`iduser`),
  KEY `idpaspor` (`idpaspor`),
  CONSTRAINT `serahterimapaspor_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimapaspor_paspor` FOREIGN KEY (`idpaspor`) REFERENCES `paspor` (`idpaspor`),
  CONSTRAINT `serahterimapaspor_permohonanpaspor` FOREIGN KEY (`idpermohonanpaspor`) REFERENCES `permohonanpaspor` (`idpermohonanpaspor`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimapaspor_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pembatalanpaspor` (
  `idpermohonanpaspor` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `alasan` VARCHAR(150) DEFAULT '',
  `dibatalkanoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `biayapembatalan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanpaspor`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `pembatalanpaspor_karyawan` (`idkaryawan`),
  KEY `pembatalanpaspor_user` (`iduser`),
  CONSTRAINT `pembatalanpaspor_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanpaspor_permohonanpaspor` FOREIGN KEY (`idpermohonanpaspor`) REFERENCES `permohonanpaspor` (`idpermohonanpaspor`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanpaspor_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanpaspor_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `permohonanvisa` (
  `idpermohonanvisa` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `idpeserta` INT(11) NOT NULL,
  `idpendaftaran` INT(11) DEFAULT NULL,
  `perkiraanbiaya` DECIMAL(19,4) DEFAULT 0.0000,
  `biaya` DECIMAL(19,4) DEFAULT 0.0000,
  `dp` DECIMAL(19,4) DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) DEFAULT 0.0000,
  `lunas` TINYINT(1) NOT NULL DEFAULT 0,
  `batal` TINYINT(1) NOT NULL DEFAULT 0,
  `biayapembatalan` DECIMAL(19,4) DEFAULT 0.0000,
  `statuspermohonan` ENUM('Belum diproses','Sedang diproses','Sudah jadi','Sudah diambil') DEFAULT 'Belum diproses',
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanvisa`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `permohonanvisa_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanvisa_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanvisa_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanvisa_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `urusvisa` (
  `idpermohonanvisa` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `keteranganmasuk` VARCHAR(80) NOT NULL DEFAULT '',
  `jadi` TINYINT(1) NOT NULL DEFAULT 0,
  `tglkeluar` DATETIME NULL DEFAULT NULL,
  `nomornota` VARCHAR(15) NOT NULL DEFAULT '',
  `idkaryawan2` INT(11) DEFAULT NULL,
  `keterangankeluar` VARCHAR(80) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `diambil` TINYINT(1) NOT NULL DEFAULT 0,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `idvisa` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `nomornotaunik` VARCHAR(15) AS (NULLIF(`nomornota`, '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`idpermohonanvisa`),
  UNIQUE KEY `nomornota` (`nomornotaunik`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idkaryawan2` (`idkaryawan2`),
  KEY `iduser` (`iduser`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idvisa` (`idvisa`),
  CONSTRAINT `urusvisa_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `urusvisa_karyawan2` FOREIGN KEY (`idkaryawan2`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `urusvisa_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `urusvisa_permohonanvisa` FOREIGN KEY (`idpermohonanvisa`) REFERENCES `permohonanvisa` (`idpermohonanvisa`) ON UPDATE CASCADE,
  CONSTRAINT `urusvisa_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `urusvisa_visa` FOREIGN KEY (`idvisa`) REFERENCES `visa` (`idvisa`)
) ENGINE=InnoDB;

CREATE TABLE `serahterimavisa` (
  `idpermohonanvisa` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `sudahbayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `diterimaoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `idvisa` INT(11) DEFAULT NULL,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanvisa`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idpaspor` (`idvisa`),
  CONSTRAINT `serahterimavisa_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimavisa_permohonanvisa` FOREIGN KEY (`idpermohonanvisa`) REFERENCES `permohonanvisa` (`idpermohonanvisa`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimavisa_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimavisa_visa` FOREIGN KEY (`idvisa`) REFERENCES `visa` (`idvisa`)
) ENGINE=InnoDB;

CREATE TABLE `pembatalanvisa` (
  `idpermohonanvisa` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `alasan` VARCHAR(150) DEFAULT '',
  `dibatalkanoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `biayapembatalan` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanvisa`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `pembatalanpaspor_karyawan` (`idkaryawan`),
  KEY `pembatalanpaspor_user` (`iduser`),
  CONSTRAINT `pembatalanvisa_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanvisa_permohonanvisa` FOREIGN KEY (`idpermohonanvisa`) REFERENCES `permohonanvisa` (`idpermohonanvisa`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanvisa_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanvisa_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `permohonanasuransi` (
  `idpermohonanasuransi` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) DEFAULT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(15) NOT NULL DEFAULT '',
  `idpeserta` INT(11) NOT NULL,
  `idpendaftaran` INT(11) DEFAULT NULL,
  `perkiraanbiaya` DECIMAL(19,4) DEFAULT '0.0000',
  `biaya` DECIMAL(19,4) DEFAULT '0.0000',
  `dp` DECIMAL(19,4) DEFAULT '0.0000',
  `bayar` DECIMAL(19,4) DEFAULT '0.0000',
  `lunas` TINYINT(1) NOT NULL DEFAULT '0',
  `batal` TINYINT(1) NOT NULL DEFAULT '0',
  `biayapembatalan` DECIMAL(19,4) DEFAULT '0.0000',
  `statuspermohonan` ENUM('Belum diproses','Sedang diproses','Sudah jadi','Sudah diambil') DEFAULT 'Belum diproses',
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT '0',
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanasuransi`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idpeserta` (`idpeserta`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `permohonanasuransi_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanasuransi_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanasuransi_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `permohonanasuransi_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `urusasuransi` (
  `idpermohonanasuransi` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `keteranganmasuk` VARCHAR(80) NOT NULL DEFAULT '',
  `jadi` TINYINT(1) NOT NULL DEFAULT '0',
  `tglkeluar` DATETIME NULL DEFAULT NULL,
  `nomornota` VARCHAR(15) NOT NULL DEFAULT '',
  `idkaryawan2` INT(11) DEFAULT NULL,
  `keterangankeluar` VARCHAR(80) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT '0.0000',
  `diambil` TINYINT(1) NOT NULL DEFAULT '0',
  `idpenyimpan` INT(11) DEFAULT NULL,
  `idasuransi` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT '0',
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `nomornotaunik` VARCHAR(15) AS (NULLIF(`nomornota`, '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`idpermohonanasuransi`),
  UNIQUE KEY `nomornota` (`nomornotaunik`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idkaryawan2` (`idkaryawan2`),
  KEY `iduser` (`iduser`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idasuransi` (`idasuransi`),
  CONSTRAINT `urusasuransi_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `urusasuransi_karyawan2` FOREIGN KEY (`idkaryawan2`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `urusasuransi_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `urusasuransi_permohonanasuransi` FOREIGN KEY (`idpermohonanasuransi`) REFERENCES `permohonanasuransi` (`idpermohonanasuransi`) ON UPDATE CASCADE,
  CONSTRAINT `urusasuransi_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `urusasuransi_asuransi` FOREIGN KEY (`idasuransi`) REFERENCES `asuransi` (`idasuransi`)
) ENGINE=InnoDB;

-- The insurance handover has the shape of the passport handover.
CREATE TABLE `serahterimaasuransi` (
  `idpermohonanasuransi` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `biaya` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `sudahbayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `bayar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `diterimaoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `idasuransi` INT(11) DEFAULT NULL,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanasuransi`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idasuransi` (`idasuransi`),
  KEY `idpenyimpan` (`idpenyimpan`),
  CONSTRAINT `serahterimaasuransi_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimaasuransi_permohonanasuransi` FOREIGN KEY (`idpermohonanasuransi`) REFERENCES `permohonanasuransi` (`idpermohonanasuransi`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimaasuransi_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `serahterimaasuransi_asuransi` FOREIGN KEY (`idasuransi`) REFERENCES `asuransi` (`idasuransi`),
  CONSTRAINT `serahterimaasuransi_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pembatalanasuransi` (
  `idpermohonanasuransi` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `alasan` VARCHAR(150) DEFAULT '',
  `dibatalkanoleh` VARCHAR(60) NOT NULL DEFAULT '',
  `biayapembatalan` DECIMAL(19,4) NOT NULL DEFAULT '0.0000',
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `pengembalian` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`idpermohonanasuransi`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `pembatalanpaspor_karyawan` (`idkaryawan`),
  KEY `pembatalanpaspor_user` (`iduser`),
  CONSTRAINT `pembatalanasuransi_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanasuransi_permohonanasuransi` FOREIGN KEY (`idpermohonanasuransi`) REFERENCES `permohonanasuransi` (`idpermohonanasuransi`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanasuransi_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `pembatalanasuransi_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Recommendation letters

CREATE TABLE `instansi` (
  `idinstansi` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(60) DEFAULT '',
  `idkota` INT(11) NOT NULL,
  `alamat` VARCHAR(150) DEFAULT NULL,
  `telp` VARCHAR(15) DEFAULT NULL,
  PRIMARY KEY (`idinstansi`),
  UNIQUE KEY `nama` (`nama`)
) ENGINE=InnoDB;

CREATE TABLE `pendaftarrekom` (
  `idsuratrekom` INT(11) NOT NULL AUTO_INCREMENT,
  `idinstansi` INT(11) NOT NULL DEFAULT 0,
  `idpendaftaran` INT(11) NOT NULL DEFAULT 0,
  `idkaryawan` INT(11) NOT NULL DEFAULT 0,
  `nomor_rekom` VARCHAR(50) NULL,
  `perihal` VARCHAR(200) NULL,
  `tanggal` DATETIME NULL,
  PRIMARY KEY (`idsuratrekom`),
  UNIQUE KEY `nomor_rekom` (`nomor_rekom`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Marketing fees

CREATE TABLE `feemarketing` (
  `id` INT(11) NOT NULL AUTO_INCREMENT,
  `nomor` VARCHAR(20) NULL,
  `tanggal` DATETIME NULL,
  `total` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `keterangan` VARCHAR(200) NULL,
  `versi` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `nomor` (`nomor`)
) ENGINE=InnoDB;

CREATE TABLE `feemarketingdtl` (
  `id` INT(11) NOT NULL,
  `idx` SMALLINT(3) NOT NULL,
  `idpendaftaran` INT(11) NULL,
  `noref` VARCHAR(20) NULL,
  `idkaryawan` INT(11) NULL,
  `idagen` INT(11) NULL,
  `nominalkaryawan` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `nominalagen` DECIMAL(19,4) NULL DEFAULT 0.0000,
  `memo` VARCHAR(100) NULL,
  `diserahkan` TINYINT(1) NULL DEFAULT 0,
  `tgldiserahkan` DATETIME NULL,
  `posted` TINYINT(1) NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) NULL,
  PRIMARY KEY (`id`,`idx`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Goods stock and facility handover

CREATE TABLE `stok` (
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  PRIMARY KEY (`idbarang`),
  CONSTRAINT `stok_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `inputstok` (
  `idinputstok` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `keterangan` VARCHAR(60) DEFAULT '',
  PRIMARY KEY (`idinputstok`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `inputstok_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `inputstok_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `inputstokdtl` (
  `idinputstok` INT(11) NOT NULL,
  `idx` SMALLINT(5) NOT NULL DEFAULT 0,
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  PRIMARY KEY (`idinputstok`,`idx`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `inputstokdtl_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE,
  CONSTRAINT `inputstokdtl_inputstok` FOREIGN KEY (`idinputstok`) REFERENCES `inputstok` (`idinputstok`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `stockopn` (
  `idstockopn` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `saldoawal` TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idstockopn`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `stockopn_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `stockopn_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `stockopndtl` (
  `idstockopn` INT(11) NOT NULL,
  `idbarang` INT(11) NOT NULL,
  `qty` DECIMAL(19,4) DEFAULT 0.0000,
  `keterangan` VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (`idstockopn`,`idbarang`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `stockopndtl_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON DELETE NO ACTION ON UPDATE CASCADE,
  CONSTRAINT `stockopndtl_stockopn` FOREIGN KEY (`idstockopn`) REFERENCES `stockopn` (`idstockopn`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pemberianfasilitas` (
  `idpemberianfasilitas` INT(11) NOT NULL AUTO_INCREMENT,
  `idpendaftaran` INT(11) NOT NULL,
  `idpeserta` INT(11) NOT NULL,
  `nomor` VARCHAR(25) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  PRIMARY KEY (`idpemberianfasilitas`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idpeserta` (`idpeserta`),
  KEY `iduser` (`iduser`),
  CONSTRAINT `pemberianfasilitas_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `pemberianfasilitas_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE,
  CONSTRAINT `pemberianfasilitas_peserta` FOREIGN KEY (`idpeserta`) REFERENCES `peserta` (`idpeserta`) ON UPDATE CASCADE,
  CONSTRAINT `pemberianfasilitas_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `pemberianfasilitasdtl` (
  `idpemberianfasilitas` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 1,
  `idbarang` INT(11) NOT NULL,
  `qtydiberikan` DECIMAL(19,4) DEFAULT 0.0000,
  `idpendaftaran` INT(11) NOT NULL,
  PRIMARY KEY (`idpemberianfasilitas`,`idx`),
  KEY `idpemberianfasilitas` (`idpemberianfasilitas`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idbarang` (`idbarang`),
  CONSTRAINT `pemberianfasilitasdtl_barang` FOREIGN KEY (`idbarang`) REFERENCES `barang` (`idbarang`) ON UPDATE CASCADE,
  CONSTRAINT `pemberianfasilitasdtl_pemberianfasilitas` FOREIGN KEY (`idpemberianfasilitas`) REFERENCES `pemberianfasilitas` (`idpemberianfasilitas`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `pemberianfasilitasdtl_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Outside costs and accounting links

CREATE TABLE `biayaluar` (
  `idbiayaluar` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(30) DEFAULT '',
  `kodeuang` CHAR(3) NOT NULL,
  `nominal` DECIMAL(19,4) DEFAULT 0.0000,
  `perjamaah` TINYINT(1) NOT NULL DEFAULT 1,
  `kodeakun` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`idbiayaluar`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `biayaluar_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`)
) ENGINE=InnoDB;

CREATE TABLE `bayarbiaya` (
  `idbayarbiaya` INT(11) NOT NULL AUTO_INCREMENT,
  `idbiayaluar` INT(11) NOT NULL,
  `nomor` VARCHAR(15) DEFAULT NULL,
  `tanggal` DATETIME NOT NULL,
  `idkaryawan` INT(11) NOT NULL,
  `iduser` INT(11) NOT NULL,
  `idpenyimpan` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `keterangan` VARCHAR(50) DEFAULT '',
  `posted` TINYINT(1) DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `versi` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idbayarbiaya`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `idbiayaluar` (`idbiayaluar`),
  CONSTRAINT `bayarbiaya_biayaluar` FOREIGN KEY (`idbiayaluar`) REFERENCES `biayaluar` (`idbiayaluar`) ON UPDATE CASCADE,
  CONSTRAINT `bayarbiaya_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `bayarbiaya_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE,
  CONSTRAINT `bayarbiaya_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- A registration is paid at most once per expense kind, whichever
-- workstation (or cluster node) saves the payment.
CREATE TABLE `bayarperjamaah` (
  `idbayarbiaya` INT(11) NOT NULL,
  `idx` SMALLINT(6) NOT NULL DEFAULT 1,
  `idpendaftaran` INT(11) NOT NULL,
  `idbiayaluar` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  PRIMARY KEY (`idbayarbiaya`,`idx`),
  UNIQUE KEY `idbiayaluar_idpendaftaran` (`idbiayaluar`,`idpendaftaran`),
  KEY `idpendaftaran` (`idpendaftaran`),
  KEY `idbiaya` (`idbiayaluar`),
  KEY `idbayarbiaya` (`idbayarbiaya`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `bayarperjamaah_bayarbiaya` FOREIGN KEY (`idbayarbiaya`) REFERENCES `bayarbiaya` (`idbayarbiaya`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `bayarperjamaah_biayaluar` FOREIGN KEY (`idbiayaluar`) REFERENCES `biayaluar` (`idbiayaluar`) ON UPDATE CASCADE,
  CONSTRAINT `bayarperjamaah_pendaftaran` FOREIGN KEY (`idpendaftaran`) REFERENCES `pendaftaran` (`idpendaftaran`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `settingakun` (
  `idsetting` INT(11) NOT NULL,
  `kodeuang` CHAR(3) NOT NULL,
  `nama` VARCHAR(50) DEFAULT '',
  `kodeakun` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`idsetting`,`kodeuang`),
  KEY `kodeuang` (`kodeuang`),
  CONSTRAINT `settingakun_matauang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Travel services, their suppliers, and cash movements

CREATE TABLE `perusahaan` (
  `idprsh` INT(11) NOT NULL AUTO_INCREMENT,
  `namaprsh` VARCHAR(100) NOT NULL DEFAULT '',
  `alamatprsh` VARCHAR(250) DEFAULT '',
  `telp` VARCHAR(30) DEFAULT '',
  PRIMARY KEY (`idprsh`),
  KEY `namaprsh` (`namaprsh`)
) ENGINE=InnoDB;

CREATE TABLE `layanan` (
  `idlayanan` INT(11) NOT NULL AUTO_INCREMENT,
  `namalayanan` VARCHAR(100) NOT NULL DEFAULT '',
  `penyedia` VARCHAR(20) DEFAULT '',
  `idperushpenyedia` INT(11) DEFAULT NULL,
  `stok` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `satuan` VARCHAR(20) DEFAULT '',
  `jenislayanan` VARCHAR(20) DEFAULT '',
  `deposit` TINYINT(1) NOT NULL DEFAULT 0,
  `nominaldeposit` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  PRIMARY KEY (`idlayanan`),
  KEY `namalayanan` (`namalayanan`),
  KEY `idperushpenyedia` (`idperushpenyedia`),
  KEY `deposit` (`deposit`),
  CONSTRAINT `layanan_perusahaan` FOREIGN KEY (`idperushpenyedia`) REFERENCES `perusahaan` (`idprsh`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `layananbeli` (
  `idlayananbeli` INT(11) NOT NULL AUTO_INCREMENT,
  `nomor` VARCHAR(25) NOT NULL DEFAULT '',
  `tanggal` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `idlayanan` INT(11) NOT NULL,
  `jumlah` INT(11) NOT NULL DEFAULT 1,
  `kodeuang` CHAR(3) NOT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `hargabeli` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idpenyimpan` INT(11) NULL DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  `versi` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`idlayananbeli`),
  UNIQUE KEY `nomor` (`nomor`),
  KEY `tanggal` (`tanggal`),
  KEY `idlayanan` (`idlayanan`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  CONSTRAINT `layananbeli_layanan` FOREIGN KEY (`idlayanan`) REFERENCES `layanan` (`idlayanan`) ON UPDATE CASCADE,
  CONSTRAINT `layananbeli_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `layananbeli_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- The deposit screen takes its key as the highest key plus one and writes
-- it explicitly.
CREATE TABLE `lananandeposit` (
  `iddepositlayanan` INT(11) NOT NULL,
  `idlayanan` INT(11) NOT NULL,
  `tanggal` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `masuk` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `keluar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `idkaryawan` INT(11) DEFAULT NULL,
  `iduser` INT(11) DEFAULT NULL,
  `keterangan` VARCHAR(200) DEFAULT '',
  `kodeuang` CHAR(3) DEFAULT NULL,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  `idpenyimpan` INT(11) DEFAULT NULL,
  `posted` TINYINT(1) NOT NULL DEFAULT 0,
  `nojurnal` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`iddepositlayanan`),
  KEY `idlayanan` (`idlayanan`),
  KEY `tanggal` (`tanggal`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `kodeuang` (`kodeuang`),
  KEY `idpenyimpan` (`idpenyimpan`),
  CONSTRAINT `lananandeposit_layanan` FOREIGN KEY (`idlayanan`) REFERENCES `layanan` (`idlayanan`) ON UPDATE CASCADE,
  CONSTRAINT `lananandeposit_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`) ON UPDATE CASCADE,
  CONSTRAINT `lananandeposit_user` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`) ON UPDATE CASCADE,
  CONSTRAINT `lananandeposit_kodeuang` FOREIGN KEY (`kodeuang`) REFERENCES `matauang` (`kodeuang`) ON UPDATE CASCADE,
  CONSTRAINT `lananandeposit_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

CREATE TABLE `kas` (
  `id` INT(11) NOT NULL AUTO_INCREMENT,
  `tanggal` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `idpenyimpan` INT(11) NOT NULL,
  `keterangan` VARCHAR(200) DEFAULT '',
  `masuk` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `keluar` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  PRIMARY KEY (`id`),
  KEY `tanggal` (`tanggal`),
  KEY `idpenyimpan` (`idpenyimpan`),
  CONSTRAINT `kas_penyimpan` FOREIGN KEY (`idpenyimpan`) REFERENCES `penyimpan` (`idpenyimpan`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- The audit trail: one row per save or delete of a money document, a right
-- or a setting, per posting and per backup or restore, written by the
-- saving transaction itself and never changed or deleted by the program.
-- The rows of one document (tabel, kunci) are numbered by urut from 1, and
-- each row's hash is the SHA-256 of its content and the hash of the row
-- before it in the same document (jelavactl audit verify recomputes them).
-- sebelum and sesudah hold the changed columns as JSON objects. No foreign
-- key: the trail keeps the rows of users and documents deleted since.

CREATE TABLE `auditlog` (
  `tabel` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `kunci` VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `urut` INT(11) NOT NULL,
  `waktu` DATETIME NOT NULL,
  `iduser` INT(11) NOT NULL DEFAULT 0,
  `komputer` VARCHAR(64) NOT NULL DEFAULT '',
  `aksi` VARCHAR(20) NOT NULL DEFAULT '',
  `nomor` VARCHAR(40) NOT NULL DEFAULT '',
  `sebelum` LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL,
  `sesudah` LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL,
  `hash` CHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  PRIMARY KEY (`tabel`,`kunci`,`urut`),
  KEY `waktu` (`waktu`),
  KEY `iduser` (`iduser`,`waktu`)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Open receivables of partner agents per agent, package and currency:
-- registrations through an agent without a booking (itemised, ditotal 0)
-- and unsettled bookings (totalled, ditotal 1).

CREATE VIEW `v_piutangagen` AS
SELECT p.`idagen` AS `idagen`, p.`idpakettravel` AS `idpakettravel`, b.`kodeuang` AS `kodeuang`,
       SUM(b.`biaya` - b.`bayar`) AS `piutang`, SUM(b.`titipan`) AS `titipan`, 0 AS `ditotal`
  FROM `pendaftarbiaya` b
  JOIN `pendaftaran` p ON p.`idpendaftaran` = b.`idpendaftaran`
 WHERE p.`idagen` IS NOT NULL AND p.`idbooking` IS NULL AND p.`lunas` = 0
 GROUP BY p.`idagen`, p.`idpakettravel`, b.`kodeuang`
UNION ALL
SELECT k.`idagen`, k.`idpakettravel`, bb.`kodeuang`,
       SUM(bb.`biaya` - bb.`bayar`), SUM(bb.`titipan`), 1
  FROM `bookingbiaya` bb
  JOIN `booking` k ON k.`idbooking` = bb.`idbooking`
 WHERE k.`lunas` = 0
 GROUP BY k.`idagen`, k.`idpakettravel`, bb.`kodeuang`;
