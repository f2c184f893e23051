#pragma once

// The tables of the main database as the data model describes them: for
// each table its columns in order (name|type|nullability and default),
// its keys (name|primary, unique or index|columns) and its foreign keys
// (name|column|table|column|delete rule|update rule; an unstated rule is
// RESTRICT, as the server reports it). The tests compare the created
// schema with this text; where the schema deliberately differs, the test
// says so next to its override.
static const char ExpectedSchemaText[] = R"EXPECTED(
table userlevel
column iduserlevel|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(40)|NOT NULL DEFAULT ''
column kewenangan|SET('h01','h02','h03','h04','h05','h06','h07','h08','h09','h10','h11','h12','h13','h14','h15','h16','h17','h18','h19','h20','h21','h22','h23','h24','h25','h26','h27','h28','h29','h30','h31','h32','h33','h34','h35','h36','h37','h38','h39','h40','h41','h42','h43','h44','h45','h46','h47','h48','h49','h50','h51','h52','h53','h54','h55','h56','h57','h58','h59','h60','h61','h62','h63','h64')|DEFAULT NULL
column hanyabaca|SET('h01','h02','h03','h04','h05','h06','h07','h08','h09','h10','h11','h12','h13','h14','h15','h16','h17','h18','h19','h20','h21','h22','h23','h24','h25','h26','h27','h28','h29','h30','h31','h32','h33','h34','h35','h36','h37','h38','h39','h40','h41','h42','h43','h44','h45','h46','h47','h48','h49','h50','h51','h52','h53','h54','h55','h56','h57','h58','h59','h60','h61','h62','h63','h64')|DEFAULT NULL
key PRIMARY|primary|iduserlevel
key nama|unique|nama
table user
column iduser|INT(11)|NOT NULL AUTO_INCREMENT
column uname|VARCHAR(20)|DEFAULT ''
column pwd|VARCHAR(32)|DEFAULT ''
column nama|VARCHAR(40)|DEFAULT ''
column iduserlevel|INT(11)|NOT NULL
column idkaryawan|INT(11)|DEFAULT NULL
key PRIMARY|primary|iduser
key uname|unique|uname
key iduserlevel|index|iduserlevel
key idkaryawan|index|idkaryawan
fk user_level|iduserlevel|userlevel|iduserlevel|NO ACTION|CASCADE
table karyawan
column idkaryawan|INT(11)|NOT NULL AUTO_INCREMENT
column kode|VARCHAR(20)|NOT NULL
column nama|VARCHAR(60)|DEFAULT ''
column alamat|VARCHAR(150)|DEFAULT ''
column telp|VARCHAR(15)|DEFAULT ''
column tptlahir|VARCHAR(40)|DEFAULT ''
column tgllahir|DATE|DEFAULT NULL
column jnskelamin|ENUM('Laki-laki','Perempuan')|DEFAULT NULL
column goldarah|ENUM('A','B','AB','O')|DEFAULT NULL
column agama|VARCHAR(20)|DEFAULT ''
column statusnikah|ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup')|DEFAULT 'Belum Nikah'
column pekerjaan|VARCHAR(40)|DEFAULT ''
column nonaktif|TINYINT(1)|NOT NULL DEFAULT 0
column img|BLOB|NULL
column ttd|BLOB|NULL
key PRIMARY|primary|idkaryawan
key kode|unique|kode
key nama|index|nama
key nonaktif|index|nonaktif
table setting
column nama|VARCHAR(20)|NOT NULL
column nilai|BLOB|NULL
key PRIMARY|primary|nama
table nota
column id|TINYINT(3) UNSIGNED|NOT NULL
column nomor|INT(10) UNSIGNED|NOT NULL DEFAULT 0
column prefix|VARCHAR(16)|NULL DEFAULT ''
key PRIMARY|primary|id
table applog
column aid|INT(11)|NOT NULL AUTO_INCREMENT
column aname|VARCHAR(20)|NOT NULL DEFAULT ''
column adate|TIMESTAMP|NOT NULL DEFAULT CURRENT_TIMESTAMP
column alog|TEXT|NULL
column aupdate|TIMESTAMP|NULL NOT NULL
column h|CHAR(32)|DEFAULT NULL
column aver|VARCHAR(10)|NOT NULL DEFAULT ''
key PRIMARY|primary|aid
key adate|index|adate
table kota
column idkota|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
column idpropinsi|INT(3)|NULL
key PRIMARY|primary|idkota
key nama|unique|nama
table propinsi
column idpropinsi|INT(3)|NULL
column nama|VARCHAR(200)|NULL
table kotakab
column idkota|INT(11)|NOT NULL default 0
column nama|VARCHAR(60)|DEFAULT ''
column idpropinsi|INT(3)|DEFAULT NULL
table kecamatan
column idkota|INT(3)|NULL
column idkecamatan|INT(3)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(200)|NULL
key PRIMARY|primary|idkecamatan
table kelurahan
column idkecamatan|INT(3)|NULL
column idkelurahan|INT(3)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(200)|NULL
key PRIMARY|primary|idkelurahan
table pekerjaan
column idpekerjaan|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idpekerjaan
key nama|unique|nama
table tempatkerja
column idtempatkerja|INT(11)|NOT NULL AUTO_INCREMENT
column namatempatkerja|VARCHAR(30)|NULL
column alamattempatkerja|VARCHAR(60)|NULL
column telp|VARCHAR(20)|NULL
key PRIMARY|primary|idtempatkerja
table bank
column idbank|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idbank
key nama|unique|nama
table matauang
column kodeuang|CHAR(3)|NOT NULL
column namauang|VARCHAR(60)|DEFAULT ''
column acuan|TINYINT(1)|NOT NULL DEFAULT 0
column kursbeli|DECIMAL(17,2)|DEFAULT 1.00
column kursjual|DECIMAL(17,2)|DEFAULT 1.00
column tglupdate|DATETIME|DEFAULT NULL
key PRIMARY|primary|kodeuang
table penyimpan
column idpenyimpan|INT(11)|NOT NULL AUTO_INCREMENT
column jenis|SMALLINT(6)|NOT NULL DEFAULT 1
column kodeuang|CHAR(3)|NOT NULL
column idbank|INT(11)|DEFAULT NULL
column idkaryawan|INT(11)|DEFAULT NULL
column nama|VARCHAR(30)|DEFAULT ''
column nonaktif|TINYINT(1)|NOT NULL DEFAULT 0
column kodeakun|VARCHAR(10)|DEFAULT NULL
key PRIMARY|primary|idpenyimpan
key penyimpan|unique|jenis,kodeuang,idbank,idkaryawan
key kodeuang|index|kodeuang
key jenis|index|jenis
key idbank|index|idbank
key idkaryawan|index|idkaryawan
fk penyimpan_bank|idbank|bank|idbank|NO ACTION|CASCADE
fk penyimpan_karyawan|idkaryawan|karyawan|idkaryawan|NO ACTION|CASCADE
fk penyimpan_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
table syarat
column idsyarat|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idsyarat
key nama|unique|nama
table barang
column idbarang|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idbarang
key nama|unique|nama
table maskapai
column idmaskapai|INT(11)|NOT NULL auto_increment
column namamaskapai|VARCHAR(50)|NULL
column alamat|VARCHAR(150)|NULL
column telp|VARCHAR(15)|NULL
key PRIMARY|primary|idmaskapai
table peserta
column idpeserta|INT(11)|NOT NULL AUTO_INCREMENT
column noktp|VARCHAR(20)|DEFAULT ''
column nama|VARCHAR(60)|DEFAULT ''
column namaayah|VARCHAR(60)|DEFAULT ''
column namaibu|VARCHAR(60)|DEFAULT ''
column alamat|VARCHAR(150)|DEFAULT ''
column telp|VARCHAR(15)|DEFAULT ''
column hp|VARCHAR(15)|DEFAULT ''
column tgllahir|DATE|DEFAULT NULL
column jnskelamin|ENUM('Laki-laki','Perempuan')|DEFAULT NULL
column goldarah|ENUM('A','B','AB','O')|DEFAULT NULL
column agama|VARCHAR(20)|DEFAULT ''
column statusnikah|ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup')|DEFAULT 'Belum Nikah'
column pekerjaan|VARCHAR(40)|DEFAULT ''
column nonaktif|TINYINT(1)|NOT NULL DEFAULT 0
column idkota|INT(11)|DEFAULT NULL
column idkotalahir|INT(11)|DEFAULT NULL
column img|BLOB|NULL
column idpesertaonline|INT(11)|DEFAULT NULL
column jenismember|ENUM('silver','gold','platinum')|DEFAULT 'silver'
column input_date|TIMESTAMP|NULL DEFAULT CURRENT_TIMESTAMP
column last_update|DATETIME|NULL
column idtempatkerja|INT(11)|NULL
column idpekerjaan|INT(11)|NOT NULL DEFAULT 0
column nip|VARCHAR(50)|NOT NULL DEFAULT ''
column jabatan|VARCHAR(50)|NOT NULL DEFAULT ''
column idpropinsi|INT(11)|NOT NULL DEFAULT 0
column idkecamatan|INT(11)|NOT NULL DEFAULT 0
column idkelurahan|INT(11)|NOT NULL DEFAULT 0
column pendidikan|ENUM('TK','SD','SMP','SMA','D1','D2','D3','D4','S1','S2','S3','Tidak Bersekolah')|NULL
column nobpjs|VARCHAR(100)|DEFAULT NULL
column kewarganegaraan|VARCHAR(3)|DEFAULT 'WNI'
column versi|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|idpeserta
key noktp|unique|noktp
key nama|index|nama
key nonaktif|index|nonaktif
key idkota|index|idkota
key idkotalahir|index|idkotalahir
key idpesertaonline|index|idpesertaonline
key idtempatkerja|index|idtempatkerja
fk peserta_kota|idkota|kota|idkota|RESTRICT|CASCADE
fk peserta_kotalahir|idkotalahir|kota|idkota|RESTRICT|CASCADE
fk peserta_ibfk_1|idtempatkerja|tempatkerja|idtempatkerja|RESTRICT|CASCADE
table pesertaonline
column idpeserta|INT(11)|NOT NULL AUTO_INCREMENT
column noktp|VARCHAR(20)|DEFAULT NULL
column nama|VARCHAR(60)|DEFAULT NULL
column namaayah|VARCHAR(60)|DEFAULT NULL
column namaibu|VARCHAR(60)|DEFAULT NULL
column alamat|VARCHAR(150)|DEFAULT NULL
column telp|VARCHAR(15)|DEFAULT NULL
column hp|VARCHAR(15)|DEFAULT NULL
column idkotalahir|INT(11)|DEFAULT NULL
column tgllahir|DATE|DEFAULT NULL
column jnskelamin|ENUM('Laki-laki','Perempuan')|DEFAULT NULL
column goldarah|ENUM('A','B','AB','O')|DEFAULT NULL
column agama|VARCHAR(20)|NOT NULL DEFAULT 'Islam'
column statusnikah|ENUM('Belum Nikah','Nikah','Cerai Mati','Cerai Hidup')|DEFAULT NULL
column pekerjaan|VARCHAR(40)|DEFAULT NULL
column nonaktif|TINYINT(1)|DEFAULT 1
column iduser|INT(11)|DEFAULT NULL
key PRIMARY|primary|idpeserta
key noktp|unique|noktp
table jnspaket
column idjnspaket|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(20)|DEFAULT ''
column jenis|VARCHAR(50)|NULL
key PRIMARY|primary|idjnspaket
key nama|unique|nama
table tipekamar
column idtipekamar|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
column jmlbed|SMALLINT(6)|NOT NULL DEFAULT 0
key PRIMARY|primary|idtipekamar
key nama|unique|nama
table pakettravel
column idpakettravel|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(100)|DEFAULT ''
column deskripsi|VARCHAR(250)|DEFAULT ''
column lamawaktu|VARCHAR(20)|DEFAULT ''
column airlines|VARCHAR(250)|NULL DEFAULT ''
column akomodasi|VARCHAR(250)|NULL DEFAULT ''
column kodeuang|CHAR(3)|DEFAULT ''
column harga|DECIMAL(17,2)|NOT NULL DEFAULT 0.00
column nonaktif|TINYINT(1)|NOT NULL DEFAULT 0
column idjnspaket|INT(11)|NOT NULL
column bulanke|TINYINT(4)|DEFAULT NULL
column blnthnberangkat|DATE|DEFAULT NULL
column quota|SMALLINT(6)|NOT NULL DEFAULT 0
column jadwalberangkat|DATETIME|DEFAULT NULL
column jadwalpulang|DATETIME|DEFAULT NULL
column pesawatberangkat|VARCHAR(20)|NOT NULL DEFAULT ''
column pesawatpulang|VARCHAR(20)|NOT NULL DEFAULT ''
column berangkat|TINYINT(1)|NOT NULL DEFAULT 0
column idtipekamar|INT(11)|DEFAULT NULL
key PRIMARY|primary|idpakettravel
key nama|unique|nama
key kodeuang|index|kodeuang
key nonaktif|index|nonaktif
key idjnspaket|index|idjnspaket
key jadwalberangkat|index|jadwalberangkat
key idtipekamar|index|idtipekamar
fk pakettravel_pakettravel|idjnspaket|jnspaket|idjnspaket|RESTRICT|CASCADE
fk pakettravel_tipekamar|idtipekamar|tipekamar|idtipekamar|RESTRICT|RESTRICT
fk paket_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
fk tipekamar|idtipekamar|tipekamar|idtipekamar|RESTRICT|CASCADE
table pakettravelmaskapai
column idpakettravel|INT(11)|NULL
column idmaskapai|INT(11)|NULL
column status|ENUM('berangkat','pulang','transit')|NULL
column transit|TINYINT(1)|NULL DEFAULT 0
key idpakettravel|index|idpakettravel
key idmaskapai|index|idmaskapai
fk pakettravelmaskapai_ibfk_1|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
fk pakettravelmaskapai_ibfk_2|idmaskapai|maskapai|idmaskapai|RESTRICT|CASCADE
table fasilitas
column idpakettravel|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
column untuk|ENUM('semua','laki-laki','perempuan')|DEFAULT 'semua'
key PRIMARY|primary|idpakettravel,idx
key idpakettravel|index|idpakettravel
key idbarang|index|idbarang
fk fasilitas_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
fk fasilitas_pakettravel|idpakettravel|pakettravel|idpakettravel|CASCADE|CASCADE
table biayalain
column idbiayalain|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
column kodeuang|CHAR(3)|NOT NULL
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column jenis|TINYINT(1)|NOT NULL DEFAULT 0
column nonaktif|TINYINT(1)|NOT NULL DEFAULT 0
key PRIMARY|primary|idbiayalain
key nama|unique|nama
key kodeuang|index|kodeuang
fk biayalain_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
table pendaftaranonline
column idpendaftaran|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idpeserta|INT(11)|NOT NULL
column pesertaonline|TINYINT(1)|DEFAULT 1
column idpakettravel|INT(11)|NOT NULL
column paspor_nama|VARCHAR(60)|DEFAULT NULL
column paspor_nomor|VARCHAR(20)|DEFAULT NULL
column paspor_tanggal|DATE|DEFAULT NULL
column paspor_tglberlaku|DATE|DEFAULT NULL
column idbank|INT(11)|DEFAULT NULL
column jenisbayar|ENUM('uang muka','pelunasan')|DEFAULT NULL
column jumlah_bayar|DECIMAL(17,2)|DEFAULT NULL
column norek_peserta|VARCHAR(20)|DEFAULT NULL
column atasnama_rek_peserta|VARCHAR(60)|DEFAULT NULL
column namafile_bukti|VARCHAR(100)|DEFAULT NULL
column cash|TINYINT(1)|DEFAULT NULL
column telahdikonfirmasi|TINYINT(1)|DEFAULT 0
column iduser|INT(11)|DEFAULT NULL
column idkantor|INT(11)|DEFAULT NULL
key PRIMARY|primary|idpendaftaran
key iduser|index|iduser
key idkantor|index|idkantor
table pendaftaran
column idpendaftaran|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column nomor|VARCHAR(30)|NOT NULL DEFAULT ''
column idpeserta|INT(11)|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column idpakettravel|INT(11)|NOT NULL
column blnthnberangkat|DATE|NOT NULL
column pernahhajiumroh|TINYINT(1)|NOT NULL DEFAULT 0
column tahunhajiumroh|SMALLINT(1)|DEFAULT NULL
column hubungan|VARCHAR(40)|DEFAULT ''
column ketentuanlain|VARCHAR(80)|DEFAULT ''
column pembimbing|TINYINT(1)|NOT NULL DEFAULT 0
column idkotacabang|INT(11)|DEFAULT NULL
column idagen|INT(11)|DEFAULT NULL
column idbooking|INT(11)|DEFAULT NULL
column buatpaspor|TINYINT(1)|NOT NULL DEFAULT 0
column cekmedis|TINYINT(1)|NOT NULL DEFAULT 0
column kodeuangpaket|CHAR(3)|NOT NULL
column kurspaket|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column biayapaket|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column lunas|TINYINT(1)|NOT NULL DEFAULT 0
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
column statusjadwal|TINYINT(1)|NOT NULL DEFAULT 0
column nokursiberangkat|VARCHAR(10)|DEFAULT ''
column nokursipulang|VARCHAR(10)|DEFAULT ''
column statusfasilitas|TINYINT(1)|NOT NULL DEFAULT 0
column statuscekmedis|TINYINT(1)|NOT NULL DEFAULT 0
column statuspaspor|TINYINT(1)|NOT NULL DEFAULT 0
column idpaspor|INT(11)|DEFAULT NULL
column statusvisa|TINYINT(1)|DEFAULT 0
column idvisa|INT(11)|DEFAULT NULL
column statusberangkat|TINYINT(1)|NOT NULL DEFAULT 0
column batal|TINYINT(1)|NOT NULL DEFAULT 0
column versi|INT(11)|NOT NULL DEFAULT 0
column tanpadp|TINYINT(1)|NOT NULL DEFAULT 0
column idtipekamar|INT(11)|DEFAULT NULL
column idpendaftaranonline|INT(11)|DEFAULT NULL
column idtempatkerjapeserta|INT(11)|NULL
column hitungfee|TINYINT(1)|NULL DEFAULT 0
column idasuransi|INT(11)|NOT NULL DEFAULT 0
column statusasuransi|ENUM('Belum Diisi','Lengkap')|NULL
key PRIMARY|primary|idpendaftaran
key nomor|unique|nomor
key batal|index|batal
key idpeserta|index|idpeserta
key idpakettravel|index|idpakettravel
key kodeuangpaket|index|kodeuangpaket
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key idkotacabang|index|idkotacabang
key idpaspor|index|idpaspor
key idvisa|index|idvisa
key idagen|index|idagen
key agen_paket|index|idagen,idpakettravel
key paket_batal|index|idpakettravel,batal
key idbooking|index|idbooking
key idtipekamar|index|idtipekamar
key idpendaftaranonline|unique|idpendaftaranonline
key tanpadp|index|tanpadp
key idtempatkerjapeserta|index|idtempatkerjapeserta
fk pendaftaran_agen|idagen|agen|idagen|RESTRICT|CASCADE
fk pendaftaran_booking|idbooking|booking|idbooking|RESTRICT|CASCADE
fk pendaftaran_karyawan|idkaryawan|karyawan|idkaryawan|NO ACTION|CASCADE
fk pendaftaran_kodeuangpaket|kodeuangpaket|matauang|kodeuang|RESTRICT|RESTRICT
fk pendaftaran_kotacabang|idkotacabang|kota|idkota|RESTRICT|CASCADE
fk pendaftaran_pakettravel|idpakettravel|pakettravel|idpakettravel|NO ACTION|CASCADE
fk pendaftaran_paspor|idpaspor|paspor|idpaspor|RESTRICT|RESTRICT
fk pendaftaran_peserta|idpeserta|peserta|idpeserta|NO ACTION|CASCADE
fk pendaftaran_tipekamar|idtipekamar|tipekamar|idtipekamar|RESTRICT|RESTRICT
fk pendaftaran_user|iduser|user|iduser|NO ACTION|CASCADE
fk pendaftaran_visa|idvisa|visa|idvisa|RESTRICT|CASCADE
fk pendaftaran_ibfk_1|idtempatkerjapeserta|tempatkerja|idtempatkerja|RESTRICT|CASCADE
table pendaftarbiaya
column idpendaftaran|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column biaya|DECIMAL(19,4)|DEFAULT 0.0000
column bayar|DECIMAL(19,4)|DEFAULT 0.0000
column titipan|DECIMAL(19,4)|DEFAULT 0.0000
column kursawal|DECIMAL(19,4)|DEFAULT 1.0000
column kursbatal|DECIMAL(19,4)|DEFAULT 1.0000
key PRIMARY|primary|idpendaftaran,kodeuang
key idpendaftaran|index|idpendaftaran
key kodeuang|index|kodeuang
fk pendaftarbiaya_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
fk pendaftarbiaya_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|CASCADE|CASCADE
table pendaftarbiayalain
column idpendaftaran|INT(11)|NOT NULL
column idx|TINYINT(1)|NOT NULL DEFAULT 1
column idbiayalain|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column biaya|DECIMAL(19,4)|DEFAULT 0.0000
column potongan|DECIMAL(19,4)|DEFAULT 0.0000
column kurs|DECIMAL(19,4)|DEFAULT 1.0000
key PRIMARY|primary|idpendaftaran,idx
key idpendaftaran|index|idpendaftaran
key kodeuang|index|kodeuang
key idbiayalain|index|idbiayalain
fk pendaftarbiayalain_biayalain|idbiayalain|biayalain|idbiayalain|RESTRICT|CASCADE
fk pendaftarbiayalain_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
fk pendaftarbiayalain_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|CASCADE|CASCADE
table pendaftarwaris
column idpendaftaran|INT(11)|NOT NULL
column idx|TINYINT(1)|NOT NULL DEFAULT 1
column nama|VARCHAR(60)|NOT NULL
column tgllahir|DATE|NOT NULL
column hubungan|VARCHAR(20)|DEFAULT ''
column keterangan|VARCHAR(100)|DEFAULT ''
key PRIMARY|primary|idpendaftaran,idx
key idpendaftaran|index|idpendaftaran
fk pendaftarwaris_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|CASCADE|CASCADE
table pendaftardokumen
column idpendaftaran|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 1
column idsyarat|INT(11)|NOT NULL
column img|MEDIUMBLOB|NULL
column diserahkan|TINYINT(1)|NOT NULL DEFAULT 0
key PRIMARY|primary|idpendaftaran,idx
key idpendaftaran|index|idpendaftaran
key idsyarat|index|idsyarat
fk pendaftardokumen_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|CASCADE|CASCADE
fk pendaftardokumen_syarat|idsyarat|syarat|idsyarat|RESTRICT|CASCADE
table pendaftarfasilitas
column idpendaftaran|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 1
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
column qtyfasilitas|DECIMAL(19,4)|DEFAULT 0.0000
column qtydiberikan|DECIMAL(19,4)|DEFAULT 0.0000
column qtylangsung|DECIMAL(19,4)|DEFAULT 0.0000
column laki|INT(11)|NOT NULL DEFAULT 0
column perempuan|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|idpendaftaran,idx
key idpendaftaran|index|idpendaftaran
key idbarang|index|idbarang
fk pendaftarfasilitas_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
fk pendaftarfasilitas_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|CASCADE|CASCADE
table cekmedis
column idcekmedis|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(15)|NOT NULL DEFAULT ''
column idpendaftaran|INT(11)|NOT NULL
column idpeserta|INT(11)|NOT NULL
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column bayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column lunas|TINYINT(1)|NOT NULL DEFAULT 0
column keterangan|VARCHAR(150)|DEFAULT ''
key PRIMARY|primary|idcekmedis
key cekmedis_pendaftaran|index|idpendaftaran
key cekmedis_peserta|index|idpeserta
key cekmedis_karyawan|index|idkaryawan
key cekmedis_user|index|iduser
fk cekmedis_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk cekmedis_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk cekmedis_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk cekmedis_user|iduser|user|iduser|RESTRICT|CASCADE
table pendaftarbayar
column idpendaftarbayar|INT(11)|NOT NULL AUTO_INCREMENT
column idpendaftaran|INT(11)|NOT NULL
column seq|SMALLINT(6)|DEFAULT 1
column idpeserta|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column idpenyimpan|INT(11)|DEFAULT NULL
column selisihkurs|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column kodeuangselisih|CHAR(3)|DEFAULT NULL
column jnsbayar|ENUM('Tunai','Transfer','Cek')|DEFAULT 'Tunai'
column idbank|INT(11)|DEFAULT NULL
column noac|VARCHAR(15)|DEFAULT ''
column posted|TINYINT(1)|DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
column kodeuangbiaya|CHAR(3)|NOT NULL
column statuskas|TINYINT(1)|NOT NULL DEFAULT 0
column idsetoruang|INT(11)|DEFAULT NULL
column kursbiaya|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column statuscair|TINYINT(1)|NOT NULL DEFAULT 0
key PRIMARY|primary|idpendaftarbayar
key nomor|unique|nomor
key idpendaftaran_seq|unique|idpendaftaran,seq
key kodeuangbiaya|index|kodeuangbiaya
key kodeuang|index|kodeuang
key idpenyimpan|index|idpenyimpan
key idsetoruang|index|idsetoruang
key idkaryawan|index|idkaryawan
key idpendaftaran|index|idpendaftaran
key idpeserta|index|idpeserta
key iduser|index|iduser
key idbank|index|idbank
fk pendaftarbayar_bank|idbank|bank|idbank|RESTRICT|CASCADE
fk pendaftarbayar_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk pendaftarbayar_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk pendaftarbayar_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk pendaftarbayar_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk pendaftarbayar_setoruang|idsetoruang|setoruang|idsetoruang|RESTRICT|CASCADE
fk pendaftarbayar_user|iduser|user|iduser|RESTRICT|CASCADE
table pendaftarbayardtl
column idpendaftarbayar|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|DEFAULT 0.0000
column bayarkan|DECIMAL(19,4)|DEFAULT 0.0000
column titipkan|DECIMAL(19,4)|DEFAULT 0.0000
key PRIMARY|primary|idpendaftarbayar,kodeuang
key kodeuang|index|kodeuang
key idpendaftarbayar|index|idpendaftarbayar
fk pendaftarbayardtl_matauang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
fk pendaftarbayardtl_pendaftarbayar|idpendaftarbayar|pendaftarbayar|idpendaftarbayar|CASCADE|CASCADE
table setoruang
column idsetoruang|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column sumber|TINYINT(1)|NOT NULL DEFAULT 0
column kodeuang|CHAR(3)|NOT NULL
column nominal|DECIMAL(19,4)|DEFAULT 0.0000
column idpenyimpan|INT(11)|NOT NULL
key PRIMARY|primary|idsetoruang
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key kodeuang|index|kodeuang
key idpenyimpan|index|idpenyimpan
fk setoruang_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk setoruang_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
fk setoruang_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk setoruang_user|iduser|user|iduser|RESTRICT|CASCADE
table pembatalan
column idpendaftaran|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column nomor|VARCHAR(25)|NOT NULL DEFAULT ''
column alasan|VARCHAR(150)|DEFAULT ''
column hargapaket|DECIMAL(17,2)|DEFAULT 0.00
column sudahbayar|DECIMAL(17,2)|DEFAULT 0.00
column biayapembatalan|DECIMAL(17,2)|DEFAULT 0.00
column bayarpembatalan|DECIMAL(17,2)|DEFAULT 0.00
column pengembalian|DECIMAL(17,2)|DEFAULT 0.00
column dibatalkan|TINYINT(1)|NOT NULL DEFAULT 0
column dibatalkanoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column idxpendaftarwaris|TINYINT(1)|DEFAULT NULL
column idkaryawan|INT(11)|DEFAULT NULL
column iduser|INT(11)|NOT NULL
column idpenyimpan|INT(11)|NOT NULL
column posted|TINYINT(1)|DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpendaftaran
key pembatalan_karyawan|index|idkaryawan
key iduser|index|iduser
fk pembatalan_karyawan|idkaryawan|karyawan|idkaryawan|NO ACTION|CASCADE
fk pembatalan_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk pembatalan_user|iduser|user|iduser|NO ACTION|CASCADE
table tabunganpeserta
column idtabunganpeserta|INT(11)|NOT NULL auto_increment
column idpeserta|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idpenyimpan|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column tgledit|TIMESTAMP|NOT NULL DEFAULT CURRENT_TIMESTAMP on update CURRENT_TIMESTAMP
column iduser|INT(11)|NOT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|NULL
key PRIMARY|primary|idtabunganpeserta
key idpeserta|index|idpeserta
key idpenyimpan|index|idpenyimpan
key kodeuang|index|kodeuang
key iduser|index|iduser
fk tabunganpeserta_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
fk tabunganpeserta_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk tabunganpeserta_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk tabunganpeserta_user|iduser|user|iduser|RESTRICT|CASCADE
table jadwal
column idpakettravel|INT(11)|NOT NULL
column keterangan|VARCHAR(100)|NOT NULL DEFAULT ''
column quota|SMALLINT(6)|NOT NULL DEFAULT 0
column jadwalberangkat|DATETIME|NOT NULL
column jadwalpulang|DATETIME|NOT NULL
column pesawatberangkat|VARCHAR(20)|NOT NULL DEFAULT ''
column pesawatpulang|VARCHAR(20)|NOT NULL DEFAULT ''
column berangkat|TINYINT(1)|NOT NULL DEFAULT 0
column idpesawatberangkat|INT(11)|NULL
column idpesawatpulang|INT(11)|NULL
key PRIMARY|primary|idpakettravel
fk penjadwalan_pakettravel|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
table jadwalhotel
column idpakettravel|INT(11)|NOT NULL
column idx|INT(11)|NOT NULL
column tanggal|DATE|NOT NULL
column idhotel|INT(11)|NOT NULL
column idkota|INT(11)|NOT NULL
column keterangan|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idpakettravel,idx
key idhotel|index|idhotel
key idkota|index|idkota
key idpakettravel|index|idpakettravel
fk jadwalhotel_hotel|idhotel|hotel|idhotel|RESTRICT|CASCADE
fk jadwalhotel_jadwal|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
fk jadwalhotel_kota|idkota|kotatujuan|idkotatujuan|RESTRICT|CASCADE
table kotatujuan
column idkotatujuan|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idkotatujuan
key nama|unique|nama
table hotel
column idhotel|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
column idkota|INT(11)|NOT NULL
column alamat|VARCHAR(150)|NULL
column telp|VARCHAR(15)|NULL
key PRIMARY|primary|idhotel
key nama|unique|nama
key hotel_kota|index|idkota
fk hotel_kota|idkota|kotatujuan|idkotatujuan|RESTRICT|CASCADE
table hotelruang
column idhotel|INT(11)|NOT NULL
column idtipekamar|INT(11)|NOT NULL
column tersedia|TINYINT(1)|NULL
column jmlruang|INT(3)|NULL
key PRIMARY|primary|idhotel,idtipekamar
key idtipekamar|index|idtipekamar
fk hotelruang_ibfk_1|idhotel|hotel|idhotel|CASCADE|RESTRICT
fk hotelruang_ibfk_2|idtipekamar|tipekamar|idtipekamar|CASCADE|RESTRICT
table roominglist
column idpakettravel|INT(11)|NOT NULL
column tanggal|DATE|NOT NULL
column idpendaftaran|INT(11)|NOT NULL
column idhotel|INT(11)|NOT NULL
column idtipekamar|INT(11)|NOT NULL
column nokamar|VARCHAR(20)|DEFAULT NULL
column keterangan|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idpakettravel,tanggal,idhotel,idpendaftaran
key idtipekamar|index|idtipekamar
key idpendaftaran|index|idpendaftaran
key tanggal|index|tanggal
key idhotel|index|idhotel
key idpakettravel|index|idpakettravel
fk roominglist_hotel|idhotel|hotel|idhotel|RESTRICT|CASCADE
fk roominglist_jadwal|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
fk roominglist_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk roominglist_tipekamar|idtipekamar|tipekamar|idtipekamar|RESTRICT|CASCADE
table manifest
column idmanifest|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column keterangan|VARCHAR(150)|DEFAULT ''
column idpakettravel|INT(11)|DEFAULT NULL
column idjenismanifest|INT(3)|NULL
key PRIMARY|primary|idmanifest
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key idpakettravel|index|idpakettravel
fk manifest_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk manifest_pakettravel|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
fk manifest_user|iduser|user|iduser|RESTRICT|CASCADE
table manifestdtl
column idmanifest|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 0
column idpendaftaran|INT(11)|NOT NULL
column hubungan|VARCHAR(20)|DEFAULT ''
column ket|VARCHAR(10)|DEFAULT ''
column namawaris|VARCHAR(50)|NOT NULL DEFAULT ''
column hubwaris|VARCHAR(50)|NOT NULL DEFAULT ''
key PRIMARY|primary|idmanifest,idx
key idpendaftaran|index|idpendaftaran
fk manifestdtl_manifest|idmanifest|manifest|idmanifest|CASCADE|CASCADE
fk manifestdtl_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
table kolommanifest
column nama|VARCHAR(60)|DEFAULT ''
column judul|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|nama
key judul|unique|judul
table jenismanifest
column idjenismanifest|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idjenismanifest
key nama|unique|nama
table jenismanifestkolom
column idjenismanifest|INT(11)|NOT NULL AUTO_INCREMENT
column kolomke|INT(2)|not null default 0
column namakolom|VARCHAR(100)|NULL
column judulkolom|VARCHAR(100)|NULL
key PRIMARY|primary|idjenismanifest,namakolom
table paspor
column idpaspor|INT(11)|NOT NULL AUTO_INCREMENT
column idpeserta|INT(11)|NOT NULL
column tanggal|DATE|NOT NULL
column nomor|VARCHAR(20)|NOT NULL
column tglberlaku|DATE|NOT NULL
column nama|VARCHAR(60)|NOT NULL
column idkota|INT(11)|NOT NULL
key PRIMARY|primary|idpaspor
key pesertatanggal|unique|idpeserta,tanggal
key idpeserta|index|idpeserta
key idkota|index|idkota
fk paspor_kota|idkota|kota|idkota|RESTRICT|CASCADE
fk paspor_peserta|idpeserta|peserta|idpeserta|CASCADE|CASCADE
table permohonanpaspor
column idpermohonanpaspor|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|DEFAULT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL DEFAULT ''
column idpeserta|INT(11)|NOT NULL
column idpendaftaran|INT(11)|DEFAULT NULL
column perkiraanbiaya|DECIMAL(19,4)|DEFAULT 0.0000
column biaya|DECIMAL(19,4)|DEFAULT 0.0000
column dp|DECIMAL(19,4)|DEFAULT 0.0000
column bayar|DECIMAL(19,4)|DEFAULT 0.0000
column lunas|TINYINT(1)|NOT NULL DEFAULT 0
column batal|TINYINT(1)|NOT NULL DEFAULT 0
column biayapembatalan|DECIMAL(19,4)|DEFAULT 0.0000
column statuspermohonan|ENUM('Belum diproses','Sedang diproses','Sudah jadi','Sudah diambil')|DEFAULT 'Belum diproses'
column idpenyimpan|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanpaspor
key permohonanpaspor_karyawan|index|idkaryawan
key permohonanpaspor_peserta|index|idpeserta
key permohonanpaspor_pendaftaran|index|idpendaftaran
key permohonanpaspor_user|index|iduser
fk permohonanpaspor_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk permohonanpaspor_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk permohonanpaspor_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk permohonanpaspor_user|iduser|user|iduser|RESTRICT|CASCADE
table uruspaspor
column idpermohonanpaspor|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column keteranganmasuk|VARCHAR(80)|NOT NULL DEFAULT ''
column jadi|TINYINT(1)|NOT NULL DEFAULT 0
column tglkeluar|DATETIME|NOT NULL
column nomornota|VARCHAR(15)|NOT NULL
column idkaryawan2|INT(11)|DEFAULT NULL
column keterangankeluar|VARCHAR(80)|NOT NULL DEFAULT ''
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column diambil|TINYINT(1)|NOT NULL DEFAULT 0
column idpenyimpan|INT(11)|DEFAULT NULL
column idpaspor|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanpaspor
key uruspaspor_karyawan|index|idkaryawan
key uruspaspor_karyawan2|index|idkaryawan2
key uruspaspor_user|index|iduser
key idpenyimpan|index|idpenyimpan
key idpaspor|index|idpaspor
fk uruspaspor_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk uruspaspor_karyawan2|idkaryawan2|karyawan|idkaryawan|RESTRICT|CASCADE
fk uruspaspor_paspor|idpaspor|paspor|idpaspor|RESTRICT|RESTRICT
fk uruspaspor_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk uruspaspor_permohonanpaspor|idpermohonanpaspor|permohonanpaspor|idpermohonanpaspor|RESTRICT|CASCADE
fk uruspaspor_user|iduser|user|iduser|RESTRICT|CASCADE
table serahterimapaspor
column idpermohonanpaspor|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL DEFAULT ''
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column sudahbayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column bayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column pengembalian|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column diterimaoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column idpaspor|INT(11)|DEFAULT NULL
column idpenyimpan|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanpaspor
key serahterimapaspor_karyawan|index|idkaryawan
key serahterimapaspor_user|index|iduser
key idpaspor|index|idpaspor
fk serahterimapaspor_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk serahterimapaspor_paspor|idpaspor|paspor|idpaspor|RESTRICT|RESTRICT
fk serahterimapaspor_permohonanpaspor|idpermohonanpaspor|permohonanpaspor|idpermohonanpaspor|RESTRICT|CASCADE
fk serahterimapaspor_user|iduser|user|iduser|RESTRICT|CASCADE
table pembatalanpaspor
column idpermohonanpaspor|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column alasan|VARCHAR(150)|DEFAULT ''
column dibatalkanoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column biayapembatalan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
key PRIMARY|primary|idpermohonanpaspor
key pembatalanpaspor_karyawan|index|idkaryawan
key pembatalanpaspor_user|index|iduser
fk pembatalanpaspor_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk pembatalanpaspor_permohonanpaspor|idpermohonanpaspor|permohonanpaspor|idpermohonanpaspor|RESTRICT|CASCADE
fk pembatalanpaspor_user|iduser|user|iduser|RESTRICT|CASCADE
table visa
column idvisa|INT(11)|NOT NULL AUTO_INCREMENT
column idpeserta|INT(11)|NOT NULL
column tanggal|DATE|NOT NULL
column nomor|VARCHAR(20)|NOT NULL
column tglberlaku|DATE|NOT NULL
column nama|VARCHAR(60)|NOT NULL
column idkota|INT(11)|NOT NULL
column provider|VARCHAR(200)|DEFAULT NULL
key PRIMARY|primary|idvisa
key pesertatanggal|unique|idpeserta,tanggal
key idpeserta|index|idpeserta
key idkota|index|idkota
fk visa_kota|idkota|kota|idkota|RESTRICT|CASCADE
fk visa_peserta|idpeserta|peserta|idpeserta|CASCADE|CASCADE
table permohonanvisa
column idpermohonanvisa|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|DEFAULT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL DEFAULT ''
column idpeserta|INT(11)|NOT NULL
column idpendaftaran|INT(11)|DEFAULT NULL
column perkiraanbiaya|DECIMAL(19,4)|DEFAULT 0.0000
column biaya|DECIMAL(19,4)|DEFAULT 0.0000
column dp|DECIMAL(19,4)|DEFAULT 0.0000
column bayar|DECIMAL(19,4)|DEFAULT 0.0000
column lunas|TINYINT(1)|NOT NULL DEFAULT 0
column batal|TINYINT(1)|NOT NULL DEFAULT 0
column biayapembatalan|DECIMAL(19,4)|DEFAULT 0.0000
column statuspermohonan|ENUM('Belum diproses','Sedang diproses','Sudah jadi','Sudah diambil')|DEFAULT 'Belum diproses'
column idpenyimpan|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanvisa
key idkaryawan|index|idkaryawan
key idpeserta|index|idpeserta
key idpendaftaran|index|idpendaftaran
key iduser|index|iduser
fk permohonanvisa_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk permohonanvisa_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk permohonanvisa_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk permohonanvisa_user|iduser|user|iduser|RESTRICT|CASCADE
table urusvisa
column idpermohonanvisa|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column keteranganmasuk|VARCHAR(80)|NOT NULL DEFAULT ''
column jadi|TINYINT(1)|NOT NULL DEFAULT 0
column tglkeluar|DATETIME|NOT NULL
column nomornota|VARCHAR(15)|NOT NULL
column idkaryawan2|INT(11)|DEFAULT NULL
column keterangankeluar|VARCHAR(80)|NOT NULL DEFAULT ''
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column diambil|TINYINT(1)|NOT NULL DEFAULT 0
column idpenyimpan|INT(11)|DEFAULT NULL
column idvisa|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanvisa
key idkaryawan|index|idkaryawan
key idkaryawan2|index|idkaryawan2
key iduser|index|iduser
key idpenyimpan|index|idpenyimpan
key idvisa|index|idvisa
fk urusvisa_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk urusvisa_karyawan2|idkaryawan2|karyawan|idkaryawan|RESTRICT|CASCADE
fk urusvisa_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk urusvisa_permohonanvisa|idpermohonanvisa|permohonanvisa|idpermohonanvisa|RESTRICT|CASCADE
fk urusvisa_user|iduser|user|iduser|RESTRICT|CASCADE
fk urusvisa_visa|idvisa|visa|idvisa|RESTRICT|RESTRICT
table serahterimavisa
column idpermohonanvisa|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL DEFAULT ''
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column sudahbayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column bayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column pengembalian|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column diterimaoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column idvisa|INT(11)|DEFAULT NULL
column idpenyimpan|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanvisa
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key idpaspor|index|idvisa
fk serahterimavisa_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk serahterimavisa_permohonanvisa|idpermohonanvisa|permohonanvisa|idpermohonanvisa|RESTRICT|CASCADE
fk serahterimavisa_user|iduser|user|iduser|RESTRICT|CASCADE
fk serahterimavisa_visa|idvisa|visa|idvisa|RESTRICT|RESTRICT
table pembatalanvisa
column idpermohonanvisa|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column alasan|VARCHAR(150)|DEFAULT ''
column dibatalkanoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column biayapembatalan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
key PRIMARY|primary|idpermohonanvisa
key pembatalanpaspor_karyawan|index|idkaryawan
key pembatalanpaspor_user|index|iduser
fk pembatalanvisa_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk pembatalanvisa_permohonanvisa|idpermohonanvisa|permohonanvisa|idpermohonanvisa|RESTRICT|CASCADE
fk pembatalanvisa_user|iduser|user|iduser|RESTRICT|CASCADE
table asuransi
column idasuransi|INT(11)|NOT NULL AUTO_INCREMENT
column idpeserta|INT(11)|NOT NULL
column tanggal|DATE|NOT NULL
column nomor|VARCHAR(20)|NOT NULL
column tglberlaku|DATE|NOT NULL
column nama|VARCHAR(60)|NOT NULL
column idkota|INT(11)|NOT NULL
column provider|VARCHAR(200)|DEFAULT NULL
key PRIMARY|primary|idasuransi
key pesertatanggal|unique|idpeserta,tanggal
key idpeserta|index|idpeserta
key idkota|index|idkota
fk asuransi_kota|idkota|kota|idkota|RESTRICT|CASCADE
fk asuransi_peserta|idpeserta|peserta|idpeserta|CASCADE|CASCADE
table permohonanasuransi
column idpermohonanasuransi|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|DEFAULT NULL
column iduser|INT(11)|NOT NULL
column nomor|VARCHAR(15)|NOT NULL DEFAULT ''
column idpeserta|INT(11)|NOT NULL
column idpendaftaran|INT(11)|DEFAULT NULL
column perkiraanbiaya|DECIMAL(19,4)|DEFAULT '0.0000'
column biaya|DECIMAL(19,4)|DEFAULT '0.0000'
column dp|DECIMAL(19,4)|DEFAULT '0.0000'
column bayar|DECIMAL(19,4)|DEFAULT '0.0000'
column lunas|TINYINT(1)|NOT NULL DEFAULT '0'
column batal|TINYINT(1)|NOT NULL DEFAULT '0'
column biayapembatalan|DECIMAL(19,4)|DEFAULT '0.0000'
column statuspermohonan|ENUM('Belum diproses','Sedang diproses', 'Sudah jadi','Sudah diambil')|DEFAULT 'Belum diproses'
column idpenyimpan|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT '0'
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanasuransi
key idkaryawan|index|idkaryawan
key idpeserta|index|idpeserta
key idpendaftaran|index|idpendaftaran
key iduser|index|iduser
fk permohonanasuransi_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk permohonanasuransi_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk permohonanasuransi_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk permohonanasuransi_user|iduser|user|iduser|RESTRICT|CASCADE
table urusasuransi
column idpermohonanasuransi|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column keteranganmasuk|VARCHAR(80)|NOT NULL DEFAULT ''
column jadi|TINYINT(1)|NOT NULL DEFAULT '0'
column tglkeluar|DATETIME|NOT NULL
column nomornota|VARCHAR(15)|NOT NULL
column idkaryawan2|INT(11)|DEFAULT NULL
column keterangankeluar|VARCHAR(80)|NOT NULL DEFAULT ''
column biaya|DECIMAL(19,4)|NOT NULL DEFAULT '0.0000'
column diambil|TINYINT(1)|NOT NULL DEFAULT '0'
column idpenyimpan|INT(11)|DEFAULT NULL
column idasuransi|INT(11)|DEFAULT NULL
column posted|TINYINT(1)|NOT NULL DEFAULT '0'
column nojurnal|VARCHAR(20)|DEFAULT NULL
key PRIMARY|primary|idpermohonanasuransi
key idkaryawan|index|idkaryawan
key idkaryawan2|index|idkaryawan2
key iduser|index|iduser
key idpenyimpan|index|idpenyimpan
key idasuransi|index|idasuransi
fk urusasuransi_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk urusasuransi_karyawan2|idkaryawan2|karyawan|idkaryawan|RESTRICT|CASCADE
fk urusasuransi_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk urusasuransi_permohonanasuransi|idpermohonanasuransi|permohonanasuransi|idpermohonanasuransi|RESTRICT|CASCADE
fk urusasuransi_user|iduser|user|iduser|RESTRICT|CASCADE
fk urusasuransi_asuransi|idasuransi|asuransi|idasuransi|RESTRICT|RESTRICT
table pembatalanasuransi
column idpermohonanasuransi|INT(11)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column alasan|VARCHAR(150)|DEFAULT ''
column dibatalkanoleh|VARCHAR(60)|NOT NULL DEFAULT ''
column biayapembatalan|DECIMAL(19,4)|NOT NULL DEFAULT '0.0000'
key PRIMARY|primary|idpermohonanasuransi
key pembatalanpaspor_karyawan|index|idkaryawan
key pembatalanpaspor_user|index|iduser
fk pembatalanasuransi_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk pembatalanasuransi_permohonanasuransi|idpermohonanasuransi|permohonanasuransi|idpermohonanasuransi|RESTRICT|CASCADE
fk pembatalanasuransi_user|iduser|user|iduser|RESTRICT|CASCADE
table instansi
column idinstansi|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(60)|DEFAULT ''
column idkota|INT(11)|NOT NULL
column alamat|VARCHAR(150)|DEFAULT NULL
column telp|VARCHAR(15)|DEFAULT NULL
key PRIMARY|primary|idinstansi
key nama|unique|nama
table pendaftarrekom
column idsuratrekom|INT(11)|NOT NULL AUTO_INCREMENT
column idinstansi|INT(11)|NOT NULL default 0
column idpendaftaran|INT(11)|NOT NULL default 0
column idkaryawan|INT(11)|NOT NULL default 0
column nomor_rekom|VARCHAR(50)|NULL
column perihal|VARCHAR(200)|NULL
column tanggal|DATETIME|NULL
key PRIMARY|primary|idsuratrekom
table jnsagen
column idjnsagen|INT(11)|NOT NULL auto_increment
column nama|VARCHAR(30)|NULL DEFAULT ''
key PRIMARY|primary|idjnsagen
key nama|index|nama
table agen
column idagen|INT(11)|NOT NULL AUTO_INCREMENT
column kode|VARCHAR(20)|NOT NULL
column nama|VARCHAR(60)|DEFAULT ''
column alamat|VARCHAR(150)|DEFAULT ''
column telp|VARCHAR(30)|DEFAULT ''
column nonaktif|TINYINT(1)|NOT NULL DEFAULT '0'
column img|BLOB|NULL
column idjnsagen|INT(11)|NOT NULL
column idagendari|INT(11)|DEFAULT NULL
column pinbbm|VARCHAR(10)|DEFAULT ''
column norekening|VARCHAR(15)|DEFAULT ''
column email|VARCHAR(30)|DEFAULT ''
column tglgabung|DATE|DEFAULT NULL
column nominaldeposit|DECIMAL(19,4)|NULL DEFAULT 0.0000
column fee|DECIMAL(19,4)|NOT NULL DEFAULT 0
key PRIMARY|primary|idagen
key kode|unique|kode
key nama|index|nama
key nonaktif|index|nonaktif
key idjnsagen|index|idjnsagen
table agendeposit
column iddeposit|INT(11)|NOT NULL AUTO_INCREMENT
column idagen|INT(11)|NULL
column nomor|VARCHAR(20)|NULL
column tanggal|DATETIME|NULL
column kodeuang|VARCHAR(3)|NULL
column kurs|DECIMAL(19,4)|NULL DEFAULT 1.0000
column masuk|DECIMAL(19,4)|NULL DEFAULT 0.0000
column keluar|DECIMAL(19,4)|NULL DEFAULT 0.0000
column idkaryawan|INT(11)|NULL
column keterangan|VARCHAR(200)|NULL
column idpenyimpan|INT(11)|NULL DEFAULT 0
column versi|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|iddeposit
key nomor|unique|nomor
table booking
column idbooking|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|DEFAULT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|DEFAULT NULL
column idagen|INT(11)|NOT NULL
column idpakettravel|INT(11)|DEFAULT NULL
column kodeuang|CHAR(3)|NOT NULL
column biayapaket|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column qtybooking|SMALLINT(6)|NOT NULL DEFAULT 0
column posted|TINYINT(1)|DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
column qtybonus|SMALLINT(6)|NOT NULL DEFAULT 0
column totalbooking|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column nilaibooking|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column potongan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column tambahan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column bayar|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column kodeuangtitipan|CHAR(3)|DEFAULT NULL
column titipan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column lunas|TINYINT(1)|NOT NULL DEFAULT 0
column versi|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|idbooking
key agen_paket|unique|idagen,idpakettravel
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key idagen|index|idagen
key idpakettravel|index|idpakettravel
key kodeuang|index|kodeuang
fk booking_agen|idagen|agen|idagen|RESTRICT|CASCADE
fk booking_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk booking_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
fk booking_pakettravel|idpakettravel|pakettravel|idpakettravel|RESTRICT|CASCADE
fk booking_user|iduser|user|iduser|RESTRICT|CASCADE
table bookingbiaya
column idbooking|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column biaya|DECIMAL(19,4)|DEFAULT 0.0000
column bayar|DECIMAL(19,4)|DEFAULT 0.0000
column titipan|DECIMAL(19,4)|DEFAULT 0.0000
column kursawal|DECIMAL(19,4)|DEFAULT 1.0000
column kursbatal|DECIMAL(19,4)|DEFAULT 1.0000
key PRIMARY|primary|idbooking,kodeuang
key idbooking|index|idbooking
key kodeuang|index|kodeuang
fk bookingbiaya_booking|idbooking|booking|idbooking|CASCADE|CASCADE
fk bookingbiaya_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
table bookingbayar
column idbookingbayar|INT(11)|NOT NULL AUTO_INCREMENT
column idbooking|INT(11)|NOT NULL
column seq|SMALLINT(6)|DEFAULT 1
column idagen|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column idpenyimpan|INT(11)|DEFAULT NULL
column selisihkurs|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column kodeuangselisih|CHAR(3)|DEFAULT NULL
column jnsbayar|ENUM('Tunai','Transfer','Cek/BG')|DEFAULT 'Tunai'
column idbank|INT(11)|DEFAULT NULL
column noac|VARCHAR(15)|DEFAULT ''
column posted|TINYINT(1)|DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
column bayarkan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column titipkan|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column kodeuangbayar|CHAR(3)|NOT NULL
column kursbayarkan|DECIMAL(19,4)|DEFAULT 1.0000
key PRIMARY|primary|idbookingbayar
key nomor|unique|nomor
key idbooking_seq|unique|idbooking,seq
key idbooking|index|idbooking
key kodeuang|index|kodeuang
key idpenyimpan|index|idpenyimpan
key idkaryawan|index|idkaryawan
key idagen|index|idagen
key iduser|index|iduser
key idbank|index|idbank
key tanggal|index|tanggal
fk bookingbayar_agen|idagen|agen|idagen|RESTRICT|CASCADE
fk bookingbayar_bank|idbank|bank|idbank|RESTRICT|CASCADE
fk bookingbayar_booking|idbooking|booking|idbooking|RESTRICT|CASCADE
fk bookingbayar_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk bookingbayar_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk bookingbayar_user|iduser|user|iduser|RESTRICT|CASCADE
table bookingbayardtl
column idbookingbayar|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|DEFAULT 0.0000
column bayarkan|DECIMAL(19,4)|DEFAULT 0.0000
column titipkan|DECIMAL(19,4)|DEFAULT 0.0000
key PRIMARY|primary|idbookingbayar,kodeuang
key kodeuang|index|kodeuang
key idbookingbayar|index|idbookingbayar
fk bookingbayardtl_bookingbayar|idbookingbayar|bookingbayar|idbookingbayar|CASCADE|CASCADE
fk bookingbayardtl_matauang|kodeuang|matauang|kodeuang|RESTRICT|CASCADE
table bookingfasilitas
column idbooking|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 1
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
key PRIMARY|primary|idbooking,idx
key idbooking|index|idbooking
key idbarang|index|idbarang
fk bookingfasilitas_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
fk bookingfasilitas_booking|idbooking|booking|idbooking|CASCADE|CASCADE
table settingfee
column idjnspaket|INT(11)|NOT NULL
column idjnsagen|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NULL
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
key PRIMARY|primary|idjnspaket,idjnsagen
key idjnspaket|index|idjnspaket
key idjnsagen|index|idjnsagen
key kodeuang|index|kodeuang
fk settingfee_jnsagen|idjnsagen|jnsagen|idjnsagen|CASCADE|CASCADE
fk settingfee_jnspaket|idjnspaket|jnspaket|idjnspaket|CASCADE|CASCADE
fk settingfee_matauang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
table feemarketing
column id|INT(11)|NOT NULL AUTO_INCREMENT
column nomor|VARCHAR(20)|NULL
column tanggal|DATETIME|NULL
column total|DECIMAL(19,4)|NULL DEFAULT 0.0000
column keterangan|VARCHAR(200)|NULL
column versi|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|id
key nomor|unique|nomor
table feemarketingdtl
column id|INT(11)|NOT NULL
column idx|SMALLINT(3)|NOT NULL
column idpendaftaran|INT(11)|NULL
column noref|VARCHAR(20)|NULL
column idkaryawan|INT(11)|NULL
column idagen|INT(11)|NULL
column nominalkaryawan|DECIMAL(19,4)|NULL DEFAULT 0.0000
column nominalagen|DECIMAL(19,4)|NULL DEFAULT 0.0000
column memo|VARCHAR(100)|NULL
column diserahkan|TINYINT(1)|NULL DEFAULT 0
column tgldiserahkan|DATETIME|NULL
column posted|TINYINT(1)|NULL DEFAULT 0
column nojurnal|VARCHAR(20)|NULL
key PRIMARY|primary|id,idx
table stok
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
key PRIMARY|primary|idbarang
fk stok_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
table inputstok
column idinputstok|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column keterangan|VARCHAR(60)|DEFAULT ''
key PRIMARY|primary|idinputstok
key tanggal|index|tanggal
key idkaryawan|index|idkaryawan
key iduser|index|iduser
fk inputstok_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk inputstok_user|iduser|user|iduser|RESTRICT|CASCADE
table inputstokdtl
column idinputstok|INT(11)|NOT NULL
column idx|SMALLINT(5)|NOT NULL DEFAULT 0
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
key PRIMARY|primary|idinputstok,idx
key idbarang|index|idbarang
fk inputstokdtl_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
fk inputstokdtl_inputstok|idinputstok|inputstok|idinputstok|CASCADE|CASCADE
table stockopn
column idstockopn|INT(11)|NOT NULL AUTO_INCREMENT
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column saldoawal|TINYINT(1)|NOT NULL DEFAULT 0
key PRIMARY|primary|idstockopn
key tanggal|index|tanggal
key idkaryawan|index|idkaryawan
key iduser|index|iduser
fk stockopn_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk stockopn_user|iduser|user|iduser|RESTRICT|CASCADE
table stockopndtl
column idstockopn|INT(11)|NOT NULL
column idbarang|INT(11)|NOT NULL
column qty|DECIMAL(19,4)|DEFAULT 0.0000
column keterangan|VARCHAR(30)|NOT NULL DEFAULT ''
key PRIMARY|primary|idstockopn,idbarang
key idbarang|index|idbarang
fk stockopndtl_barang|idbarang|barang|idbarang|NO ACTION|CASCADE
fk stockopndtl_stockopn|idstockopn|stockopn|idstockopn|CASCADE|CASCADE
table pemberianfasilitas
column idpemberianfasilitas|INT(11)|NOT NULL AUTO_INCREMENT
column idpendaftaran|INT(11)|NOT NULL
column idpeserta|INT(11)|NOT NULL
column nomor|VARCHAR(25)|NOT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
key PRIMARY|primary|idpemberianfasilitas
key nomor|unique|nomor
key idkaryawan|index|idkaryawan
key idpendaftaran|index|idpendaftaran
key idpeserta|index|idpeserta
key iduser|index|iduser
fk pemberianfasilitas_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk pemberianfasilitas_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
fk pemberianfasilitas_peserta|idpeserta|peserta|idpeserta|RESTRICT|CASCADE
fk pemberianfasilitas_user|iduser|user|iduser|RESTRICT|CASCADE
table pemberianfasilitasdtl
column idpemberianfasilitas|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 1
column idbarang|INT(11)|NOT NULL
column qtydiberikan|DECIMAL(19,4)|DEFAULT 0.0000
column idpendaftaran|INT(11)|NOT NULL
key PRIMARY|primary|idpemberianfasilitas,idx
key idpemberianfasilitas|index|idpemberianfasilitas
key idpendaftaran|index|idpendaftaran
key idbarang|index|idbarang
fk pemberianfasilitasdtl_barang|idbarang|barang|idbarang|RESTRICT|CASCADE
fk pemberianfasilitasdtl_pemberianfasilitas|idpemberianfasilitas|pemberianfasilitas|idpemberianfasilitas|CASCADE|CASCADE
fk pemberianfasilitasdtl_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
table biayaluar
column idbiayaluar|INT(11)|NOT NULL AUTO_INCREMENT
column nama|VARCHAR(30)|DEFAULT ''
column kodeuang|CHAR(3)|NOT NULL
column nominal|DECIMAL(19,4)|DEFAULT 0.0000
column perjamaah|TINYINT(1)|NOT NULL DEFAULT 1
column kodeakun|VARCHAR(10)|DEFAULT NULL
key PRIMARY|primary|idbiayaluar
key kodeuang|index|kodeuang
fk biayaluar_kodeuang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
table bayarbiaya
column idbayarbiaya|INT(11)|NOT NULL AUTO_INCREMENT
column idbiayaluar|INT(11)|NOT NULL
column nomor|VARCHAR(15)|DEFAULT NULL
column tanggal|DATETIME|NOT NULL
column idkaryawan|INT(11)|NOT NULL
column iduser|INT(11)|NOT NULL
column idpenyimpan|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
column keterangan|VARCHAR(50)|DEFAULT ''
column posted|TINYINT(1)|DEFAULT 0
column nojurnal|VARCHAR(20)|DEFAULT NULL
column versi|INT(11)|NOT NULL DEFAULT 0
key PRIMARY|primary|idbayarbiaya
key kodeuang|index|kodeuang
key idpenyimpan|index|idpenyimpan
key idkaryawan|index|idkaryawan
key iduser|index|iduser
key idbiayaluar|index|idbiayaluar
fk bayarbiaya_biayaluar|idbiayaluar|biayaluar|idbiayaluar|RESTRICT|CASCADE
fk bayarbiaya_karyawan|idkaryawan|karyawan|idkaryawan|RESTRICT|CASCADE
fk bayarbiaya_penyimpan|idpenyimpan|penyimpan|idpenyimpan|RESTRICT|CASCADE
fk bayarbiaya_user|iduser|user|iduser|RESTRICT|CASCADE
table bayarperjamaah
column idbayarbiaya|INT(11)|NOT NULL
column idx|SMALLINT(6)|NOT NULL DEFAULT 1
column idpendaftaran|INT(11)|NOT NULL
column idbiayaluar|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column kurs|DECIMAL(19,4)|NOT NULL DEFAULT 1.0000
column nominal|DECIMAL(19,4)|NOT NULL DEFAULT 0.0000
key PRIMARY|primary|idbayarbiaya,idx
key idpendaftaran|index|idpendaftaran
key idbiaya|index|idbiayaluar
key idbayarbiaya|index|idbayarbiaya
key kodeuang|index|kodeuang
fk bayarperjamaah_bayarbiaya|idbayarbiaya|bayarbiaya|idbayarbiaya|CASCADE|CASCADE
fk bayarperjamaah_biayaluar|idbiayaluar|biayaluar|idbiayaluar|RESTRICT|CASCADE
fk bayarperjamaah_pendaftaran|idpendaftaran|pendaftaran|idpendaftaran|RESTRICT|CASCADE
table settingakun
column idsetting|INT(11)|NOT NULL
column kodeuang|CHAR(3)|NOT NULL
column nama|VARCHAR(50)|DEFAULT ''
column kodeakun|VARCHAR(10)|DEFAULT NULL
key PRIMARY|primary|idsetting,kodeuang
key kodeuang|index|kodeuang
fk settingakun_matauang|kodeuang|matauang|kodeuang|RESTRICT|RESTRICT
)EXPECTED";
