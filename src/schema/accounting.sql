-- Jelava Profesional Plus - Tour and Travel: a stand-in for the database of
-- the separate accounting application, holding only what journal posting
-- reads and writes: the journal headers and lines, the currencies, the cash
-- account of each year and the numbering procedure sp_kode.
--
-- The tables are created only when missing, so the script can run again on
-- an existing stand-in. Runs through the script runner: the procedure is
-- delimited by "$$".

CREATE TABLE IF NOT EXISTS `ak_matauang` (
  `idmatauang` INT(11) NOT NULL AUTO_INCREMENT,
  `kodeuang` CHAR(3) NOT NULL,
  `namauang` VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (`idmatauang`),
  UNIQUE KEY `kodeuang` (`kodeuang`)
) ENGINE=InnoDB;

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

-- The counters behind sp_kode: the last number handed out per kind of
-- journal, with the prefix of its numbers.
CREATE TABLE IF NOT EXISTS `ak_kode` (
  `jenis` VARCHAR(50) NOT NULL,
  `prefix` VARCHAR(8) NOT NULL DEFAULT '',
  `nomor` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`jenis`)
) ENGINE=InnoDB;

INSERT IGNORE INTO `ak_matauang` (`kodeuang`, `namauang`) VALUES
  ('IDR', 'Indonesia Rupiah'),
  ('USD', 'US Dollar'),
  ('SAR', 'Saudi Riyal');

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
