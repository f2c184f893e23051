-- Jelava Profesional Plus - Tour and Travel: a stand-in for the database of
-- the separate accounting application, holding only what journal posting
-- reads and writes: the journal headers and lines, the currencies, the
-- chart of accounts, the cash account of each year and the numbering
-- procedure sp_kode.
--
-- The tables are created only when missing, so the script can run again on
-- an existing stand-in. Runs through the script runner: the procedure is
-- delimited by "$$".

CREATE TABLE IF NOT EXISTS `ak_matauang` (
  `idmatauang` INT(11) NOT NULL AUTO_INCREMENT,
  `kodeuang` CHAR(3) NOT NULL,
  `namauang` VARCHAR(60) NOT NULL DEFAULT '',
  `matauang` VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (`idmatauang`),
  UNIQUE KEY `kodeuang` (`kodeuang`)
) ENGINE=InnoDB;

-- The account picker shows the name of a currency as `matauang`, the column
-- of the accounting application; a stand-in of an earlier release lacks it.
ALTER TABLE `ak_matauang` ADD COLUMN IF NOT EXISTS `matauang` VARCHAR(60) NOT NULL DEFAULT '' AFTER `namauang`;

-- One header per posted transaction of the main database.
CREATE TABLE IF NOT EXISTS `ak_jurnal` (
  `nojurnal` VARCHAR(20) NOT NULL,
  `jenis` TINYINT(4) NOT NULL DEFAULT 0,
  `iduser` INT(11) DEFAULT NULL,
  `tanggal` DATETIME DEFAULT NULL,
  `nama_transaksi` VARCHAR(250) NOT NULL DEFAULT '',
  `notrans` VARCHAR(30) NOT NULL DEFAULT '',
  `nobukti` VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (`nojurnal`),
  KEY `tanggal` (`tanggal`)
) ENGINE=InnoDB;

-- The lines of a journal. Posting adds a line to a stored one of the same
-- journal, account and currency (insert ... on duplicate key update with
-- the amounts added), so those three make the key. A line whose currency
-- the accounting database does not know has no currency id and is refused.
CREATE TABLE IF NOT EXISTS `ak_jurnal_detail` (
  `nojurnal` VARCHAR(20) NOT NULL,
  `kodeakun` VARCHAR(10) NOT NULL DEFAULT '',
  `idmatauang` INT(11) NOT NULL,
  `jumlah_debit` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `jumlah_kredit` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `nominal` DECIMAL(19,4) NOT NULL DEFAULT 0.0000,
  `kurs` DECIMAL(19,4) NOT NULL DEFAULT 1.0000,
  PRIMARY KEY (`nojurnal`,`kodeakun`,`idmatauang`),
  KEY `kodeakun` (`kodeakun`),
  KEY `idmatauang` (`idmatauang`),
  CONSTRAINT `ak_jurnal_detail_jurnal` FOREIGN KEY (`nojurnal`) REFERENCES `ak_jurnal` (`nojurnal`) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT `ak_jurnal_detail_matauang` FOREIGN KEY (`idmatauang`) REFERENCES `ak_matauang` (`idmatauang`) ON UPDATE CASCADE
) ENGINE=InnoDB;

-- The cash account of each book year.
CREATE TABLE IF NOT EXISTS `ak_set_akun` (
  `tahun` INT(4) NOT NULL,
  `akun_kas` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`tahun`)
) ENGINE=InnoDB;

-- The chart of accounts: every account with its parent; an account that is
-- the parent of no other account is a leaf, the only kind journal lines book on.
CREATE TABLE IF NOT EXISTS `ak_coa` (
  `kode` VARCHAR(10) NOT NULL,
  `namaakun` VARCHAR(100) NOT NULL DEFAULT '',
  `kategori` VARCHAR(50) NOT NULL DEFAULT '',
  `jeniscoa` VARCHAR(20) NOT NULL DEFAULT '',
  `idmatauang` INT(11) DEFAULT NULL,
  `level` TINYINT(4) NOT NULL DEFAULT 1,
  `parent` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`kode`),
  KEY `parent` (`parent`),
  KEY `idmatauang` (`idmatauang`)
) ENGINE=InnoDB;

-- The counters behind sp_kode: the last number handed out per kind of
-- journal, with the prefix of its numbers.
CREATE TABLE IF NOT EXISTS `ak_kode` (
  `jenis` VARCHAR(50) NOT NULL,
  `prefix` VARCHAR(8) NOT NULL DEFAULT '',
  `nomor` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jenis`)
) ENGINE=InnoDB;

INSERT IGNORE INTO `ak_matauang` (`kodeuang`, `namauang`, `matauang`) VALUES
  ('IDR', 'Indonesia Rupiah', 'Indonesia Rupiah'),
  ('USD', 'US Dollar', 'US Dollar'),
  ('SAR', 'Saudi Riyal', 'Saudi Riyal');
UPDATE `ak_matauang` SET `matauang` = `namauang` WHERE `matauang` = '';

-- A small chart for a travel agency, enough to set every account of the
-- journal settings; the accounting application keeps its own.
INSERT IGNORE INTO `ak_coa` (`kode`, `namaakun`, `kategori`, `jeniscoa`, `idmatauang`, `level`, `parent`) VALUES
  ('1', 'Aktiva', 'Aktiva', 'Neraca', NULL, 1, NULL),
  ('11', 'Kas dan Bank', 'Aktiva', 'Neraca', NULL, 2, '1'),
  ('1101', 'Kas Rupiah', 'Kas', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'IDR'), 3, '11'),
  ('1102', 'Kas Dolar', 'Kas', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'USD'), 3, '11'),
  ('1103', 'Kas Riyal', 'Kas', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'SAR'), 3, '11'),
  ('1111', 'Bank Rupiah', 'Bank', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'IDR'), 3, '11'),
  ('1112', 'Bank Dolar', 'Bank', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'USD'), 3, '11'),
  ('12', 'Piutang', 'Aktiva', 'Neraca', NULL, 2, '1'),
  ('1201', 'Piutang Peserta Rupiah', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'IDR'), 3, '12'),
  ('1202', 'Piutang Peserta Dolar', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'USD'), 3, '12'),
  ('1203', 'Piutang Peserta Riyal', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'SAR'), 3, '12'),
  ('1211', 'Piutang Agen Rupiah', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'IDR'), 3, '12'),
  ('1212', 'Piutang Agen Dolar', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'USD'), 3, '12'),
  ('1213', 'Piutang Agen Riyal', 'Piutang', 'Neraca', (SELECT idmatauang FROM ak_matauang WHERE kodeuang = 'SAR'), 3, '12'),
  ('1221', 'Piutang Pembuatan Paspor', 'Piutang', 'Neraca', NULL, 3, '12'),
  ('1222', 'Piutang Pembuatan Visa', 'Piutang', 'Neraca', NULL, 3, '12'),
  ('2', 'Kewajiban', 'Kewajiban', 'Neraca', NULL, 1, NULL),
  ('2101', 'Titipan Pembayaran Peserta', 'Kewajiban', 'Neraca', NULL, 2, '2'),
  ('2102', 'Titipan Pembayaran Agen', 'Kewajiban', 'Neraca', NULL, 2, '2'),
  ('4', 'Pendapatan', 'Pendapatan', 'Laba Rugi', NULL, 1, NULL),
  ('4101', 'Pendapatan Paket Haji', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4102', 'Pendapatan Paket Umroh', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4103', 'Pendapatan Paket dari Agen', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4104', 'Tambahan Biaya Peserta', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4105', 'Tambahan Biaya Paket Agen', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4106', 'Jasa Pembuatan Paspor', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4107', 'Jasa Pembuatan Visa', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4108', 'Biaya Pembatalan dari Peserta', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('4109', 'Kelebihan Pembayaran karena Kurs', 'Pendapatan', 'Laba Rugi', NULL, 2, '4'),
  ('5', 'Biaya', 'Biaya', 'Laba Rugi', NULL, 1, NULL),
  ('5101', 'Potongan Biaya Peserta', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5102', 'Potongan Paket Agen', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5103', 'Pembatalan Peserta', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5104', 'Biaya Pengurusan Paspor', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5105', 'Biaya Pengurusan Visa', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5106', 'Potongan Jasa Paspor', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5107', 'Potongan Jasa Visa', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5108', 'Fee Marketing', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5109', 'Kekurangan Pembayaran karena Kurs', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5201', 'Biaya Handling Bandara', 'Biaya', 'Laba Rugi', NULL, 2, '5'),
  ('5202', 'Biaya Perlengkapan Jamaah', 'Biaya', 'Laba Rugi', NULL, 2, '5');

INSERT IGNORE INTO `ak_kode` (`jenis`, `prefix`, `nomor`) VALUES
  ('Jurnal Umum', 'JU', 0);

DROP PROCEDURE IF EXISTS `sp_kode`;

DELIMITER $$

-- Hands out the next number of a kind of journal ("Jurnal Umum" gives
-- JU00000001, JU00000002, ...). The counter moves in one statement, so two
-- workstations never receive the same number. An unknown kind starts its
-- own series with the first two letters of its name as prefix.
CREATE PROCEDURE `sp_kode`(IN `_jenis` VARCHAR(50), OUT `_kode` VARCHAR(20))
    MODIFIES SQL DATA
BEGIN
  DECLARE vprefix VARCHAR(8);
  INSERT INTO ak_kode (jenis, prefix, nomor)
    VALUES (`_jenis`, UPPER(LEFT(REPLACE(`_jenis`, ' ', ''), 2)), LAST_INSERT_ID(1))
    ON DUPLICATE KEY UPDATE nomor = LAST_INSERT_ID(nomor + 1);
  SELECT prefix INTO vprefix FROM ak_kode WHERE jenis = `_jenis`;
  SET `_kode` = CONCAT(vprefix, LPAD(LAST_INSERT_ID(), 8, '0'));
END
$$

DELIMITER ;
