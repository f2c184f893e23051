-- Jelava Profesional Plus - Tour and Travel: the stored function and
-- procedures of the main database.
--
-- Every routine ends with "$$" on its own line. The routines carry no
-- DEFINER clause, so the account that runs the script owns them. The
-- upgrade passes compare the body of each routine (from the line "BEGIN" to
-- the final "END") with the one stored in the database and replace a
-- routine only when the two differ: keep "BEGIN" at the start of its line.

DELIMITER $$

-- The amount in Indonesian words, for printed receipts. The sign is
-- dropped. The widest DECIMAL(19,4) amount spells out to about 260
-- characters, hence the room in the result.
CREATE FUNCTION `terbilang`(`nominal` DECIMAL(19,4)) RETURNS VARCHAR(512) CHARACTER SET utf8mb4
    NOT DETERMINISTIC
    NO SQL
    SQL SECURITY DEFINER
BEGIN
  DECLARE angka VARCHAR(40);
  DECLARE bulat VARCHAR(40);
  DECLARE pecahan CHAR(4);
  DECLARE hasil VARCHAR(512) DEFAULT '';
  DECLARE kata VARCHAR(100);
  DECLARE koma VARCHAR(100) DEFAULT '';
  DECLARE grup INT;
  DECLARE ratusan INT;
  DECLARE sisa INT;
  DECLARE digit INT;
  DECLARE i INT DEFAULT 0;
  DECLARE pos INT DEFAULT 1;

  SET angka = CAST(ABS(IFNULL(`nominal`, 0)) AS CHAR);
  SET bulat = SUBSTRING_INDEX(angka, '.', 1);
  SET pecahan = RPAD(IF(LOCATE('.', angka) > 0, SUBSTRING_INDEX(angka, '.', -1), ''), 4, '0');

  WHILE LENGTH(bulat) > 0 DO
    SET grup = CAST(RIGHT(bulat, 3) AS UNSIGNED);
    SET bulat = IF(LENGTH(bulat) > 3, LEFT(bulat, LENGTH(bulat) - 3), '');
    SET ratusan = grup DIV 100;
    SET sisa = grup MOD 100;
    SET kata = '';
    IF ratusan = 1 THEN
      SET kata = 'Seratus';
    ELSEIF ratusan > 1 THEN
      SET kata = CONCAT(ELT(ratusan, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan'), ' Ratus');
    END IF;
    IF sisa = 10 THEN
      SET kata = TRIM(CONCAT(kata, ' Sepuluh'));
    ELSEIF sisa = 11 THEN
      SET kata = TRIM(CONCAT(kata, ' Sebelas'));
    ELSEIF sisa BETWEEN 1 AND 9 THEN
      SET kata = TRIM(CONCAT(kata, ' ', ELT(sisa, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan')));
    ELSEIF sisa BETWEEN 12 AND 19 THEN
      SET kata = TRIM(CONCAT(kata, ' ', ELT(sisa - 10, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan'), ' Belas'));
    ELSEIF sisa >= 20 THEN
      SET kata = TRIM(CONCAT(kata, ' ', ELT(sisa DIV 10, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan'), ' Puluh'));
      IF sisa MOD 10 > 0 THEN
        SET kata = CONCAT(kata, ' ', ELT(sisa MOD 10, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan'));
      END IF;
    END IF;
    IF i > 0 AND kata <> '' THEN
      IF kata = 'Satu' THEN
        SET kata = ELT(i, 'Seribu', 'Sejuta', 'Satu Milyar', 'Satu Trilyun');
      ELSE
        SET kata = CONCAT(kata, ' ', ELT(i, 'Ribu', 'Juta', 'Milyar', 'Trilyun'));
      END IF;
    END IF;
    SET hasil = TRIM(CONCAT(kata, ' ', hasil));
    SET i = i + 1;
  END WHILE;

  -- Decimals: every digit up to the last one that is not zero.
  WHILE pos <= 4 DO
    IF CAST(SUBSTRING(pecahan, pos) AS UNSIGNED) > 0 THEN
      SET digit = CAST(SUBSTRING(pecahan, pos, 1) AS UNSIGNED);
      SET koma = CONCAT(koma, ' ', IF(digit = 0, 'Nol', ELT(digit, 'Satu', 'Dua', 'Tiga', 'Empat', 'Lima', 'Enam', 'Tujuh', 'Delapan', 'Sembilan')));
    END IF;
    SET pos = pos + 1;
  END WHILE;
  IF koma <> '' THEN
    SET hasil = CONCAT(hasil, ' Koma', koma);
  END IF;
  RETURN TRIM(hasil);
END
$$

-- The transactions of one source waiting for (or done with) journal
-- posting. A null _posted or _bytanggal counts as 0. An unknown source
-- gives the same columns and no row.
CREATE PROCEDURE `datajurnalpending`(IN `_nama` VARCHAR(20), IN `_posted` TINYINT, IN `_bytanggal` TINYINT, IN `_tgl1` DATE, IN `_tgl2` DATE)
    READS SQL DATA
BEGIN
  DECLARE vposted TINYINT DEFAULT IFNULL(`_posted`, 0);
  DECLARE semuatanggal TINYINT DEFAULT IF(IFNULL(`_bytanggal`, 0) = 0, 1, 0);

  IF `_nama` = 'pendaftaran' THEN
    SELECT p.idpendaftaran AS id, NULL AS idx, p.tanggal, p.nomor, p.posted, p.nojurnal,
           CONCAT('Pendaftaran peserta ', IFNULL(t.nama, ''), ' (', p.nomor, ')') AS keterangan
      FROM pendaftaran p
      LEFT JOIN peserta t ON t.idpeserta = p.idpeserta
     WHERE p.idagen IS NULL AND IFNULL(p.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(p.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'pendaftarbayar' THEN
    -- A down payment (seq 0) is posted with its registration; one whose
    -- registration was posted without it is posted here.
    SELECT pb.idpendaftarbayar AS id, NULL AS idx, pb.tanggal, pb.nomor, pb.posted, pb.nojurnal,
           CONCAT('Pembayaran angsuran peserta ', IFNULL(t.nama, ''), ' (', pb.nomor, ')') AS keterangan
      FROM pendaftarbayar pb
      LEFT JOIN peserta t ON t.idpeserta = pb.idpeserta
      LEFT JOIN pendaftaran p ON p.idpendaftaran = pb.idpendaftaran
     WHERE (pb.seq > 0 OR IFNULL(p.posted, 0) = 1) AND p.idagen IS NULL AND IFNULL(pb.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(pb.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'pendaftarbatal' THEN
    SELECT b.idpendaftaran AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT('Pembatalan pendaftaran dari ', IFNULL(t.nama, '')) AS keterangan
      FROM pembatalan b
      LEFT JOIN pendaftaran p ON p.idpendaftaran = b.idpendaftaran
      LEFT JOIN peserta t ON t.idpeserta = p.idpeserta
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'agenbayarperpeserta' THEN
    SELECT pb.idpendaftarbayar AS id, NULL AS idx, pb.tanggal, pb.nomor, pb.posted, pb.nojurnal,
           CONCAT('Pembayaran agen ', IFNULL(a.nama, ''), ' untuk ', IFNULL(t.nama, ''), ' (', pb.nomor, ')') AS keterangan
      FROM pendaftarbayar pb
      LEFT JOIN peserta t ON t.idpeserta = pb.idpeserta
      LEFT JOIN pendaftaran p ON p.idpendaftaran = pb.idpendaftaran
      LEFT JOIN agen a ON a.idagen = p.idagen
     WHERE (pb.seq > 0 OR IFNULL(p.posted, 0) = 1) AND p.idagen IS NOT NULL AND IFNULL(pb.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(pb.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'agenbayarperpaket' THEN
    SELECT bb.idbookingbayar AS id, NULL AS idx, bb.tanggal, bb.nomor, bb.posted, bb.nojurnal,
           CONCAT('Pembayaran agen ', IFNULL(a.nama, ''), ' paket ', IFNULL(pt.nama, '')) AS keterangan
      FROM bookingbayar bb
      LEFT JOIN agen a ON a.idagen = bb.idagen
      LEFT JOIN booking k ON k.idbooking = bb.idbooking
      LEFT JOIN pakettravel pt ON pt.idpakettravel = k.idpakettravel
     WHERE IFNULL(bb.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(bb.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'daftardariagen' THEN
    SELECT p.idpendaftaran AS id, NULL AS idx, p.tanggal, p.nomor, p.posted, p.nojurnal,
           CONCAT('Pendaftaran agen ', IFNULL(a.nama, ''), ' untuk ', IFNULL(t.nama, ''), ' (', p.nomor, ')') AS keterangan
      FROM pendaftaran p
      LEFT JOIN peserta t ON t.idpeserta = p.idpeserta
      LEFT JOIN agen a ON a.idagen = p.idagen
     WHERE p.idagen IS NOT NULL AND IFNULL(p.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(p.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'mohonpaspor' THEN
    SELECT m.idpermohonanpaspor AS id, NULL AS idx, m.tanggal, m.nomor, m.posted, m.nojurnal,
           CONCAT('Permohonan paspor dari ', IFNULL(t.nama, '')) AS keterangan
      FROM permohonanpaspor m
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(m.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(m.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'uruspaspor' THEN
    SELECT u.idpermohonanpaspor AS id, NULL AS idx, u.tanggal, u.nomornota AS nomor, u.posted, u.nojurnal,
           CONCAT('Pengurusan paspor atas nama ', IFNULL(t.nama, '')) AS keterangan
      FROM uruspaspor u
      LEFT JOIN permohonanpaspor m ON m.idpermohonanpaspor = u.idpermohonanpaspor
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE u.jadi = 1 AND IFNULL(u.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(u.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'serahterimapaspor' THEN
    SELECT s.idpermohonanpaspor AS id, NULL AS idx, s.tanggal, s.nomor, s.posted, s.nojurnal,
           CONCAT('Penyerahan paspor ', IFNULL(t.nama, '')) AS keterangan
      FROM serahterimapaspor s
      LEFT JOIN permohonanpaspor m ON m.idpermohonanpaspor = s.idpermohonanpaspor
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(s.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(s.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'permohonanvisa' THEN
    SELECT m.idpermohonanvisa AS id, NULL AS idx, m.tanggal, m.nomor, m.posted, m.nojurnal,
           CONCAT('Permohonan visa ', IFNULL(t.nama, '')) AS keterangan
      FROM permohonanvisa m
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(m.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(m.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'urusvisa' THEN
    SELECT u.idpermohonanvisa AS id, NULL AS idx, u.tanggal, u.nomornota AS nomor, u.posted, u.nojurnal,
           CONCAT('Pengurusan visa ', IFNULL(t.nama, '')) AS keterangan
      FROM urusvisa u
      LEFT JOIN permohonanvisa m ON m.idpermohonanvisa = u.idpermohonanvisa
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE u.jadi = 1 AND IFNULL(u.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(u.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'serahterimavisa' THEN
    SELECT s.idpermohonanvisa AS id, NULL AS idx, s.tanggal, s.nomor, s.posted, s.nojurnal,
           CONCAT('Penyerahan visa ', IFNULL(t.nama, '')) AS keterangan
      FROM serahterimavisa s
      LEFT JOIN permohonanvisa m ON m.idpermohonanvisa = s.idpermohonanvisa
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(s.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(s.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'bayarbiaya' THEN
    SELECT b.idbayarbiaya AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal, b.keterangan
      FROM bayarbiaya b
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'feemarketing' THEN
    SELECT d.id, d.idx, f.tanggal, CONCAT(IFNULL(f.nomor, ''), '-', IFNULL(d.noref, '')) AS nomor, d.posted, d.nojurnal,
           CONCAT('Fee marketing pendaftaran nomor ', IFNULL(d.noref, '')) AS keterangan
      FROM feemarketingdtl d
      LEFT JOIN feemarketing f ON f.id = d.id
     WHERE IFNULL(d.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(f.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'mohonasuransi' THEN
    SELECT m.idpermohonanasuransi AS id, NULL AS idx, m.tanggal, m.nomor, m.posted, m.nojurnal,
           CONCAT('Permohonan asuransi ', IFNULL(t.nama, '')) AS keterangan
      FROM permohonanasuransi m
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(m.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(m.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'urusasuransi' THEN
    SELECT u.idpermohonanasuransi AS id, NULL AS idx, u.tanggal, u.nomornota AS nomor, u.posted, u.nojurnal,
           CONCAT('Pengurusan asuransi ', IFNULL(t.nama, '')) AS keterangan
      FROM urusasuransi u
      LEFT JOIN permohonanasuransi m ON m.idpermohonanasuransi = u.idpermohonanasuransi
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE u.jadi = 1 AND IFNULL(u.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(u.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'serahterimaasuransi' THEN
    SELECT s.idpermohonanasuransi AS id, NULL AS idx, s.tanggal, s.nomor, s.posted, s.nojurnal,
           CONCAT('Penyerahan asuransi ', IFNULL(t.nama, '')) AS keterangan
      FROM serahterimaasuransi s
      LEFT JOIN permohonanasuransi m ON m.idpermohonanasuransi = s.idpermohonanasuransi
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(s.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(s.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'batalpaspor' THEN
    SELECT b.idpermohonanpaspor AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT('Pembatalan permohonan paspor ', IFNULL(t.nama, '')) AS keterangan
      FROM pembatalanpaspor b
      LEFT JOIN permohonanpaspor m ON m.idpermohonanpaspor = b.idpermohonanpaspor
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'batalvisa' THEN
    SELECT b.idpermohonanvisa AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT('Pembatalan permohonan visa ', IFNULL(t.nama, '')) AS keterangan
      FROM pembatalanvisa b
      LEFT JOIN permohonanvisa m ON m.idpermohonanvisa = b.idpermohonanvisa
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'batalasuransi' THEN
    SELECT b.idpermohonanasuransi AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT('Pembatalan permohonan asuransi ', IFNULL(t.nama, '')) AS keterangan
      FROM pembatalanasuransi b
      LEFT JOIN permohonanasuransi m ON m.idpermohonanasuransi = b.idpermohonanasuransi
      LEFT JOIN peserta t ON t.idpeserta = m.idpeserta
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'layananbeli' THEN
    SELECT b.idlayananbeli AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT('Pembelian layanan ', IFNULL(l.namalayanan, '')) AS keterangan
      FROM layananbeli b
      LEFT JOIN layanan l ON l.idlayanan = b.idlayanan
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'depositlayanan' THEN
    SELECT d.iddepositlayanan AS id, NULL AS idx, d.tanggal, CONCAT('M', LPAD(d.iddepositlayanan, 8, '0')) AS nomor,
           d.posted, d.nojurnal, CONCAT('Deposit layanan ', IFNULL(l.namalayanan, '')) AS keterangan
      FROM lananandeposit d
      LEFT JOIN layanan l ON l.idlayanan = d.idlayanan
     WHERE IFNULL(d.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(d.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'tabunganpeserta' THEN
    SELECT b.idtabunganpeserta AS id, NULL AS idx, b.tanggal, b.nomor, b.posted, b.nojurnal,
           CONCAT(IF(b.nominal < 0, 'Penarikan', 'Setoran'), ' tabungan ', IFNULL(t.nama, '')) AS keterangan
      FROM tabunganpeserta b
      LEFT JOIN peserta t ON t.idpeserta = b.idpeserta
     WHERE IFNULL(b.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(b.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'cekmedis' THEN
    SELECT c.idcekmedis AS id, NULL AS idx, c.tanggal, c.nomor, c.posted, c.nojurnal,
           CONCAT('Cek medis ', IFNULL(t.nama, '')) AS keterangan
      FROM cekmedis c
      LEFT JOIN peserta t ON t.idpeserta = c.idpeserta
     WHERE IFNULL(c.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(c.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSEIF `_nama` = 'depositmitra' THEN
    SELECT d.iddeposit AS id, NULL AS idx, d.tanggal, d.nomor, d.posted, d.nojurnal,
           CONCAT('Deposit mitra ', IFNULL(a.nama, '')) AS keterangan
      FROM agendeposit d
      LEFT JOIN agen a ON a.idagen = d.idagen
     WHERE IFNULL(d.posted, 0) = vposted
       AND (semuatanggal = 1 OR CAST(d.tanggal AS DATE) BETWEEN `_tgl1` AND `_tgl2`);
  ELSE
    SELECT u.iduser AS id, NULL AS idx, NULL AS tanggal, u.uname AS nomor, NULL AS posted, NULL AS nojurnal, u.nama AS keterangan
      FROM `user` u
     WHERE 1 = 0;
  END IF;
END
$$

-- The dataset of a payment receipt: one row per currency owed by the
-- registration (first part) and one per other cost (second part), each
-- with what this payment applied to it. _iduser is the printing user.
CREATE PROCEDURE `notaangsuran`(IN `_id` INTEGER, IN `_iduser` INTEGER)
    READS SQL DATA
BEGIN
  SELECT pa.*, t.hp, t.telp, kry.nama AS namakaryawan,
         pb.kodeuang AS kodeuangpb, p.biayapaket AS biayapb, pb.bayar AS bayarpb, pb.titipan AS titipanpb,
         pd.bayarkan, pd.titipkan,
         t.nama AS namapeserta, t.alamat, pt.nama AS namapaket,
         (SELECT GROUP_CONCAT(CONCAT(IFNULL(bl.nama, ''), '(', x.kodeuang, ' ', FORMAT(IFNULL(x.biaya, 0) - IFNULL(x.potongan, 0), 0), ')') ORDER BY x.idx SEPARATOR ' \n')
            FROM pendaftarbiayalain x LEFT JOIN biayalain bl ON bl.idbiayalain = x.idbiayalain
           WHERE x.idpendaftaran = pa.idpendaftaran) AS keteranganbiayalain,
         b.nama AS namabank, terbilang(pa.nominal) AS terbilangbayarkan, mn.namauang,
         IF(pa.jnsbayar + 0 = 1, 1, 0) AS tunai, IF(pa.jnsbayar + 0 = 2, 1, 0) AS transfer, IF(pa.jnsbayar + 0 = 3, 1, 0) AS cek,
         m.kursjual,
         CASE pa.kodeuang WHEN 'USD' THEN pa.nominal WHEN 'IDR' THEN pa.nominal / m.kursjual ELSE NULL END AS inusd,
         (SELECT IFNULL(GROUP_CONCAT(CONCAT(DATE_FORMAT(r.tanggal, '%d/%m/%Y'), ' - ', r.kodeuang, ' - ', FORMAT(r.nominal, 0, 'id_ID')) ORDER BY r.seq SEPARATOR '\n'), '-')
            FROM pendaftarbayar r WHERE r.idpendaftaran = pa.idpendaftaran AND r.seq <= pa.seq) AS rincianbayar,
         (SELECT IFNULL(GROUP_CONCAT(CONCAT(DATE_FORMAT(r.tanggal, '%d/%m/%Y'), ' - ', r.kodeuang, ' - ', FORMAT(r.nominal, 0, 'id_ID')) ORDER BY r.seq SEPARATOR '\n'), '-')
            FROM pendaftarbayar r WHERE r.idpendaftaran = pa.idpendaftaran AND r.seq < pa.seq) AS bayarsebelum,
         CONCAT(pb.kodeuang, '   ', FORMAT(IFNULL(pb.biaya, 0) - IFNULL(pd.bayarkan, 0), 0, 'id_ID')) AS kurangbayar,
         (SELECT GROUP_CONCAT(CONCAT(y.kodeuang, '   ', FORMAT(IFNULL(y.biaya, 0) - IFNULL(
                   (SELECT SUM(d.bayarkan) FROM pendaftarbayardtl d JOIN pendaftarbayar q ON q.idpendaftarbayar = d.idpendaftarbayar
                     WHERE q.idpendaftaran = pa.idpendaftaran AND q.seq <= pa.seq AND d.kodeuang = y.kodeuang), 0), 0, 'id_ID'))
                 ORDER BY y.kodeuang SEPARATOR '\n')
            FROM pendaftarbiaya y WHERE y.idpendaftaran = pa.idpendaftaran) AS kurangbayartotal,
         IFNULL(pb.biaya, 0) - IFNULL(
           (SELECT SUM(d.bayarkan) FROM pendaftarbayardtl d JOIN pendaftarbayar q ON q.idpendaftarbayar = d.idpendaftarbayar
             WHERE q.idpendaftaran = pa.idpendaftaran AND q.seq <= pa.seq AND d.kodeuang = pb.kodeuang), 0) AS kurangbayarkode,
         t.noktp,
         IF(t.jnskelamin + 0 = 1, 1, 0) AS lakilaki, IF(t.jnskelamin + 0 = 2, 1, 0) AS perempuan,
         ps.nomor AS nopaspor, ps.nama AS namapaspor, kp.nama AS kotapaspor, ps.tanggal AS tglpaspor, ps.tglberlaku,
         TIMESTAMPDIFF(YEAR, t.tgllahir, CURDATE()) AS umurtahun,
         MOD(PERIOD_DIFF(DATE_FORMAT(CURDATE(), '%Y%m'), DATE_FORMAT(t.tgllahir, '%Y%m')) - IF(DAY(CURDATE()) < DAY(t.tgllahir), 1, 0), 12) AS umurbulan,
         pt.harga AS hargapaketasli, pt.kodeuang AS kodeuanghargapaketasli, p.kurspaket,
         pt.harga * p.kurspaket AS hargapaketrupiah, jp.nama AS jenispaket,
         ag.nama AS nama_agen, ja.nama AS jenis_agen,
         t.tgllahir, kl.nama AS kotalahir, t.pekerjaan, pt.jadwalberangkat, p.blnthnberangkat AS bulanberangkat,
         kry.nama AS karyawanlogin,
         IF(pa.jnsbayar <> 'Tunai', s.nama, '') AS penyimpan
    FROM pendaftarbayar pa
    JOIN pendaftarbiaya pb ON pb.idpendaftaran = pa.idpendaftaran
    LEFT JOIN pendaftarbayardtl pd ON pd.idpendaftarbayar = pa.idpendaftarbayar AND pd.kodeuang = pb.kodeuang
    LEFT JOIN peserta t ON t.idpeserta = pa.idpeserta
    LEFT JOIN kota kl ON kl.idkota = t.idkotalahir
    LEFT JOIN pendaftaran p ON p.idpendaftaran = pa.idpendaftaran
    LEFT JOIN pakettravel pt ON pt.idpakettravel = p.idpakettravel
    LEFT JOIN jnspaket jp ON jp.idjnspaket = pt.idjnspaket
    LEFT JOIN bank b ON b.idbank = pa.idbank
    LEFT JOIN matauang m ON m.kodeuang = 'USD'
    LEFT JOIN matauang mn ON mn.kodeuang = pa.kodeuang
    LEFT JOIN karyawan kry ON kry.idkaryawan = pa.idkaryawan
    LEFT JOIN paspor ps ON ps.idpeserta = t.idpeserta
    LEFT JOIN kota kp ON kp.idkota = ps.idkota
    LEFT JOIN agen ag ON ag.idagen = p.idagen
    LEFT JOIN jnsagen ja ON ja.idjnsagen = ag.idjnsagen
    LEFT JOIN penyimpan s ON s.idpenyimpan = pa.idpenyimpan
    LEFT JOIN `user` u ON u.iduser = `_iduser`
   WHERE pa.idpendaftarbayar = `_id`
  UNION ALL
  SELECT pa.*, t.hp, t.telp, kry.nama AS namakaryawan,
         pbl.kodeuang, pbl.biaya, 0, 0,
         pd.bayarkan, pd.titipkan,
         t.nama, t.alamat, pt.nama,
         (SELECT GROUP_CONCAT(CONCAT(IFNULL(bl.nama, ''), '(', x.kodeuang, ' ', FORMAT(IFNULL(x.biaya, 0) - IFNULL(x.potongan, 0), 0), ')') ORDER BY x.idx SEPARATOR ' \n')
            FROM pendaftarbiayalain x LEFT JOIN biayalain bl ON bl.idbiayalain = x.idbiayalain
           WHERE x.idpendaftaran = pa.idpendaftaran),
         b.nama, terbilang(pa.nominal), mn.namauang,
         IF(pa.jnsbayar + 0 = 1, 1, 0), IF(pa.jnsbayar + 0 = 2, 1, 0), IF(pa.jnsbayar + 0 = 3, 1, 0),
         m.kursjual,
         CASE pa.kodeuang WHEN 'USD' THEN pa.nominal WHEN 'IDR' THEN pa.nominal / m.kursjual ELSE NULL END,
         (SELECT IFNULL(GROUP_CONCAT(CONCAT(DATE_FORMAT(r.tanggal, '%d/%m/%Y'), ' - ', r.kodeuang, ' - ', FORMAT(r.nominal, 0, 'id_ID')) ORDER BY r.seq SEPARATOR '\n'), '-')
            FROM pendaftarbayar r WHERE r.idpendaftaran = pa.idpendaftaran AND r.seq <= pa.seq),
         (SELECT IFNULL(GROUP_CONCAT(CONCAT(DATE_FORMAT(r.tanggal, '%d/%m/%Y'), ' - ', r.kodeuang, ' - ', FORMAT(r.nominal, 0, 'id_ID')) ORDER BY r.seq SEPARATOR '\n'), '-')
            FROM pendaftarbayar r WHERE r.idpendaftaran = pa.idpendaftaran AND r.seq < pa.seq),
         CONCAT(pbl.kodeuang, '   ', FORMAT(IFNULL(pbl.biaya, 0) - IFNULL(pd.bayarkan, 0), 0, 'id_ID')),
         (SELECT GROUP_CONCAT(CONCAT(y.kodeuang, '   ', FORMAT(IFNULL(y.biaya, 0) - IFNULL(
                   (SELECT SUM(d.bayarkan) FROM pendaftarbayardtl d JOIN pendaftarbayar q ON q.idpendaftarbayar = d.idpendaftarbayar
                     WHERE q.idpendaftaran = pa.idpendaftaran AND q.seq <= pa.seq AND d.kodeuang = y.kodeuang), 0), 0, 'id_ID'))
                 ORDER BY y.kodeuang SEPARATOR '\n')
            FROM pendaftarbiaya y WHERE y.idpendaftaran = pa.idpendaftaran),
         0,
         t.noktp,
         IF(t.jnskelamin + 0 = 1, 1, 0), IF(t.jnskelamin + 0 = 2, 1, 0),
         ps.nomor, ps.nama, kp.nama, ps.tanggal, ps.tglberlaku,
         TIMESTAMPDIFF(YEAR, t.tgllahir, CURDATE()),
         MOD(PERIOD_DIFF(DATE_FORMAT(CURDATE(), '%Y%m'), DATE_FORMAT(t.tgllahir, '%Y%m')) - IF(DAY(CURDATE()) < DAY(t.tgllahir), 1, 0), 12),
         pt.harga, pt.kodeuang, p.kurspaket,
         pt.harga * p.kurspaket, jp.nama,
         ag.nama, ja.nama,
         t.tgllahir, kl.nama, t.pekerjaan, pt.jadwalberangkat, p.blnthnberangkat,
         kry.nama,
         IF(pa.jnsbayar <> 'Tunai', s.nama, '')
    FROM pendaftarbayar pa
    JOIN pendaftarbiayalain pbl ON pbl.idpendaftaran = pa.idpendaftaran
    LEFT JOIN pendaftarbayardtl pd ON pd.idpendaftarbayar = pa.idpendaftarbayar AND pd.kodeuang = pbl.kodeuang
    LEFT JOIN peserta t ON t.idpeserta = pa.idpeserta
    LEFT JOIN kota kl ON kl.idkota = t.idkotalahir
    LEFT JOIN pendaftaran p ON p.idpendaftaran = pa.idpendaftaran
    LEFT JOIN pakettravel pt ON pt.idpakettravel = p.idpakettravel
    LEFT JOIN jnspaket jp ON jp.idjnspaket = pt.idjnspaket
    LEFT JOIN bank b ON b.idbank = pa.idbank
    LEFT JOIN matauang m ON m.kodeuang = 'USD'
    LEFT JOIN matauang mn ON mn.kodeuang = pa.kodeuang
    LEFT JOIN karyawan kry ON kry.idkaryawan = pa.idkaryawan
    LEFT JOIN paspor ps ON ps.idpeserta = t.idpeserta
    LEFT JOIN kota kp ON kp.idkota = ps.idkota
    LEFT JOIN agen ag ON ag.idagen = p.idagen
    LEFT JOIN jnsagen ja ON ja.idjnsagen = ag.idjnsagen
    LEFT JOIN penyimpan s ON s.idpenyimpan = pa.idpenyimpan
    LEFT JOIN `user` u ON u.iduser = `_iduser`
   WHERE pa.idpendaftarbayar = `_id`;
END
$$

-- The dataset of a booking payment receipt: one row for the payment.
CREATE PROCEDURE `notabayarbooking`(IN `_id` INTEGER)
    READS SQL DATA
BEGIN
  SELECT bo.*, ag.nama AS namaagen, ag.alamat AS alamatagen, pt.nama AS namapaket, b.nama AS namabank,
         IF(bo.jnsbayar + 0 = 1, 1, 0) AS tunai, IF(bo.jnsbayar + 0 = 2, 1, 0) AS transfer, IF(bo.jnsbayar + 0 = 3, 1, 0) AS cek,
         m.kursjual AS kursusd, mn.namauang AS namauangbayar,
         CASE bo.kodeuang WHEN 'IDR' THEN bo.nominal / m.kursjual WHEN 'USD' THEN bo.nominal ELSE 0 END AS inusd,
         k.tanggal AS tglbooking, k.kodeuang AS kodeuangpaket, k.biayapaket, k.qtybooking, k.qtybonus, k.totalbooking,
         k.potongan, k.tambahan, k.bayar, k.kodeuangtitipan, k.titipan,
         k.totalbooking - k.potongan + k.tambahan AS totalbiayabooking,
         k.totalbooking - k.potongan + k.tambahan - k.bayar + bo.bayarkan AS saldopiutang,
         terbilang(bo.nominal) AS terbilangbayar
    FROM bookingbayar bo
    LEFT JOIN booking k ON k.idbooking = bo.idbooking
    LEFT JOIN agen ag ON ag.idagen = bo.idagen
    LEFT JOIN pakettravel pt ON pt.idpakettravel = k.idpakettravel
    LEFT JOIN bank b ON b.idbank = bo.idbank
    LEFT JOIN matauang m ON m.kodeuang = 'USD'
    LEFT JOIN matauang mn ON mn.kodeuang = bo.kodeuang
   WHERE bo.idbookingbayar = `_id`;
END
$$

-- The document-handover report: per registration of the chosen packages
-- one column per requirement holding the number of documents handed in.
-- The requirement names become column names, so each is quoted with its
-- backquotes doubled. The column list is built in a loop, with no length
-- limit, however many requirements there are.
CREATE PROCEDURE `lappenyerahandokumen`(IN `_semua` TINYINT, IN `_idpaket` INTEGER)
    READS SQL DATA
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE vidsyarat INT;
  DECLARE vnama VARCHAR(60);
  DECLARE kolom LONGTEXT DEFAULT '';
  DECLARE semua TINYINT DEFAULT IFNULL(`_semua`, 0);
  DECLARE daftarsyarat CURSOR FOR SELECT idsyarat, nama FROM syarat ORDER BY idsyarat;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN daftarsyarat;
  baca: LOOP
    FETCH daftarsyarat INTO vidsyarat, vnama;
    IF selesai = 1 THEN
      LEAVE baca;
    END IF;
    SET kolom = CONCAT(kolom, ', SUM(IF(d.idsyarat = ', vidsyarat, ', d.diserahkan, 0)) AS `',
                       IF(IFNULL(vnama, '') = '', CONCAT('syarat', vidsyarat), REPLACE(vnama, '`', '``')), '`');
  END LOOP;
  CLOSE daftarsyarat;

  SET @lappenyerahandokumen = CONCAT(
    'SELECT pt.idpakettravel, pt.nama AS namapaket, t.idpeserta, t.nama AS namapeserta, t.telp, t.hp, t.jnskelamin, t.alamat',
    kolom,
    ' FROM pakettravel pt',
    ' LEFT JOIN pendaftaran p ON p.idpakettravel = pt.idpakettravel',
    ' LEFT JOIN pendaftardokumen d ON d.idpendaftaran = p.idpendaftaran',
    ' LEFT JOIN peserta t ON t.idpeserta = p.idpeserta',
    ' WHERE ? = 1 OR (? IS NOT NULL AND pt.idpakettravel = ?)',
    ' GROUP BY pt.idpakettravel, p.idpendaftaran',
    ' ORDER BY pt.idpakettravel, p.idpendaftaran');
  PREPARE laporan FROM @lappenyerahandokumen;
  EXECUTE laporan USING semua, `_idpaket`, `_idpaket`;
  DEALLOCATE PREPARE laporan;
  SET @lappenyerahandokumen = NULL;
END
$$

DELIMITER ;
