-- Jelava Profesional Plus - Tour and Travel: empties the main database and
-- seeds it with the home currency, the administrator level and the
-- administrator login (user "admin" with an empty password).
--
-- Runs with foreign-key checks off (the caller switches them off before and
-- on again after, also when the script fails). Counters start again at 1,
-- so every table whose rows hang on an emptied table is emptied as well:
-- otherwise old savings, deposits, fee payouts, insurance documents,
-- letters, package airlines, hotel rooms and fee settings would attach
-- themselves to new records that reuse the old ids. The pure reference
-- lists stay: provinces, districts, villages, manifest kinds and columns,
-- occupations, airlines, partner kinds, workplaces and institutions.
-- The version record applog is emptied too, so the next start walks every
-- upgrade step again, which finds everything in place and changes nothing.

DELETE FROM `agen`;
ALTER TABLE `agen` AUTO_INCREMENT=0;
DELETE FROM `applog`;
ALTER TABLE `applog` AUTO_INCREMENT=0;
DELETE FROM `bank`;
ALTER TABLE `bank` AUTO_INCREMENT=0;
DELETE FROM `barang`;
ALTER TABLE `barang` AUTO_INCREMENT=0;
DELETE FROM `matauang`;
ALTER TABLE `matauang` AUTO_INCREMENT=0;
DELETE FROM `biayaluar`;
ALTER TABLE `biayaluar` AUTO_INCREMENT=0;
DELETE FROM `karyawan`;
ALTER TABLE `karyawan` AUTO_INCREMENT=0;
DELETE FROM `penyimpan`;
ALTER TABLE `penyimpan` AUTO_INCREMENT=0;
DELETE FROM `userlevel`;
ALTER TABLE `userlevel` AUTO_INCREMENT=0;
DELETE FROM `userlevelhak`;
DELETE FROM `user`;
ALTER TABLE `user` AUTO_INCREMENT=0;
DELETE FROM `bayarbiaya`;
ALTER TABLE `bayarbiaya` AUTO_INCREMENT=0;
DELETE FROM `jnspaket`;
ALTER TABLE `jnspaket` AUTO_INCREMENT=0;
DELETE FROM `tipekamar`;
ALTER TABLE `tipekamar` AUTO_INCREMENT=0;
DELETE FROM `pakettravel`;
ALTER TABLE `pakettravel` AUTO_INCREMENT=0;
DELETE FROM `booking`;
ALTER TABLE `booking` AUTO_INCREMENT=0;
DELETE FROM `kota`;
ALTER TABLE `kota` AUTO_INCREMENT=0;
DELETE FROM `peserta`;
ALTER TABLE `peserta` AUTO_INCREMENT=0;
DELETE FROM `paspor`;
ALTER TABLE `paspor` AUTO_INCREMENT=0;
DELETE FROM `visa`;
ALTER TABLE `visa` AUTO_INCREMENT=0;
DELETE FROM `pendaftaran`;
ALTER TABLE `pendaftaran` AUTO_INCREMENT=0;
DELETE FROM `bayarperjamaah`;
ALTER TABLE `bayarperjamaah` AUTO_INCREMENT=0;
DELETE FROM `biayalain`;
ALTER TABLE `biayalain` AUTO_INCREMENT=0;
DELETE FROM `bookingbayar`;
ALTER TABLE `bookingbayar` AUTO_INCREMENT=0;
DELETE FROM `bookingbayardtl`;
ALTER TABLE `bookingbayardtl` AUTO_INCREMENT=0;
DELETE FROM `bookingbiaya`;
ALTER TABLE `bookingbiaya` AUTO_INCREMENT=0;
DELETE FROM `bookingfasilitas`;
ALTER TABLE `bookingfasilitas` AUTO_INCREMENT=0;
DELETE FROM `cekmedis`;
ALTER TABLE `cekmedis` AUTO_INCREMENT=0;
DELETE FROM `fasilitas`;
ALTER TABLE `fasilitas` AUTO_INCREMENT=0;
DELETE FROM `kotatujuan`;
ALTER TABLE `kotatujuan` AUTO_INCREMENT=0;
DELETE FROM `hotel`;
ALTER TABLE `hotel` AUTO_INCREMENT=0;
DELETE FROM `inputstok`;
ALTER TABLE `inputstok` AUTO_INCREMENT=0;
DELETE FROM `inputstokdtl`;
ALTER TABLE `inputstokdtl` AUTO_INCREMENT=0;
DELETE FROM `jadwal`;
ALTER TABLE `jadwal` AUTO_INCREMENT=0;
DELETE FROM `jadwalhotel`;
ALTER TABLE `jadwalhotel` AUTO_INCREMENT=0;
DELETE FROM `manifest`;
ALTER TABLE `manifest` AUTO_INCREMENT=0;
DELETE FROM `manifestdtl`;
ALTER TABLE `manifestdtl` AUTO_INCREMENT=0;
DELETE FROM `nota`;
ALTER TABLE `nota` AUTO_INCREMENT=0;
DELETE FROM `pembatalan`;
ALTER TABLE `pembatalan` AUTO_INCREMENT=0;
DELETE FROM `permohonanpaspor`;
ALTER TABLE `permohonanpaspor` AUTO_INCREMENT=0;
DELETE FROM `pembatalanpaspor`;
ALTER TABLE `pembatalanpaspor` AUTO_INCREMENT=0;
DELETE FROM `permohonanvisa`;
ALTER TABLE `permohonanvisa` AUTO_INCREMENT=0;
DELETE FROM `pembatalanvisa`;
ALTER TABLE `pembatalanvisa` AUTO_INCREMENT=0;
DELETE FROM `pemberianfasilitas`;
ALTER TABLE `pemberianfasilitas` AUTO_INCREMENT=0;
DELETE FROM `pemberianfasilitasdtl`;
ALTER TABLE `pemberianfasilitasdtl` AUTO_INCREMENT=0;
DELETE FROM `pendaftaranonline`;
ALTER TABLE `pendaftaranonline` AUTO_INCREMENT=0;
DELETE FROM `setoruang`;
ALTER TABLE `setoruang` AUTO_INCREMENT=0;
DELETE FROM `pendaftarbayar`;
ALTER TABLE `pendaftarbayar` AUTO_INCREMENT=0;
DELETE FROM `pendaftarbayardtl`;
ALTER TABLE `pendaftarbayardtl` AUTO_INCREMENT=0;
DELETE FROM `pendaftarbiaya`;
ALTER TABLE `pendaftarbiaya` AUTO_INCREMENT=0;
DELETE FROM `pendaftarbiayalain`;
ALTER TABLE `pendaftarbiayalain` AUTO_INCREMENT=0;
DELETE FROM `syarat`;
ALTER TABLE `syarat` AUTO_INCREMENT=0;
DELETE FROM `pendaftardokumen`;
ALTER TABLE `pendaftardokumen` AUTO_INCREMENT=0;
DELETE FROM `pendaftarfasilitas`;
ALTER TABLE `pendaftarfasilitas` AUTO_INCREMENT=0;
DELETE FROM `pendaftarwaris`;
ALTER TABLE `pendaftarwaris` AUTO_INCREMENT=0;
DELETE FROM `pesertaonline`;
ALTER TABLE `pesertaonline` AUTO_INCREMENT=0;
DELETE FROM `roominglist`;
ALTER TABLE `roominglist` AUTO_INCREMENT=0;
DELETE FROM `serahterimapaspor`;
ALTER TABLE `serahterimapaspor` AUTO_INCREMENT=0;
DELETE FROM `serahterimavisa`;
ALTER TABLE `serahterimavisa` AUTO_INCREMENT=0;
DELETE FROM `setting`;
ALTER TABLE `setting` AUTO_INCREMENT=0;
DELETE FROM `settingakun`;
ALTER TABLE `settingakun` AUTO_INCREMENT=0;
DELETE FROM `stockopn`;
ALTER TABLE `stockopn` AUTO_INCREMENT=0;
DELETE FROM `stockopndtl`;
ALTER TABLE `stockopndtl` AUTO_INCREMENT=0;
DELETE FROM `stok`;
ALTER TABLE `stok` AUTO_INCREMENT=0;
DELETE FROM `uruspaspor`;
ALTER TABLE `uruspaspor` AUTO_INCREMENT=0;
DELETE FROM `urusvisa`;
ALTER TABLE `urusvisa` AUTO_INCREMENT=0;
DELETE FROM `tabunganpeserta`;
ALTER TABLE `tabunganpeserta` AUTO_INCREMENT=0;
DELETE FROM `agendeposit`;
ALTER TABLE `agendeposit` AUTO_INCREMENT=0;
DELETE FROM `feemarketing`;
ALTER TABLE `feemarketing` AUTO_INCREMENT=0;
DELETE FROM `feemarketingdtl`;
ALTER TABLE `feemarketingdtl` AUTO_INCREMENT=0;
DELETE FROM `asuransi`;
ALTER TABLE `asuransi` AUTO_INCREMENT=0;
DELETE FROM `permohonanasuransi`;
ALTER TABLE `permohonanasuransi` AUTO_INCREMENT=0;
DELETE FROM `urusasuransi`;
ALTER TABLE `urusasuransi` AUTO_INCREMENT=0;
DELETE FROM `serahterimaasuransi`;
ALTER TABLE `serahterimaasuransi` AUTO_INCREMENT=0;
DELETE FROM `pembatalanasuransi`;
ALTER TABLE `pembatalanasuransi` AUTO_INCREMENT=0;
DELETE FROM `pendaftarrekom`;
ALTER TABLE `pendaftarrekom` AUTO_INCREMENT=0;
DELETE FROM `pakettravelmaskapai`;
ALTER TABLE `pakettravelmaskapai` AUTO_INCREMENT=0;
DELETE FROM `hotelruang`;
ALTER TABLE `hotelruang` AUTO_INCREMENT=0;
DELETE FROM `settingfee`;
ALTER TABLE `settingfee` AUTO_INCREMENT=0;
DELETE FROM `kotakab`;
ALTER TABLE `kotakab` AUTO_INCREMENT=0;
DELETE FROM `perusahaan`;
ALTER TABLE `perusahaan` AUTO_INCREMENT=0;
DELETE FROM `layanan`;
ALTER TABLE `layanan` AUTO_INCREMENT=0;
DELETE FROM `layananbeli`;
ALTER TABLE `layananbeli` AUTO_INCREMENT=0;
DELETE FROM `lananandeposit`;
ALTER TABLE `lananandeposit` AUTO_INCREMENT=0;
DELETE FROM `kas`;
ALTER TABLE `kas` AUTO_INCREMENT=0;

INSERT INTO `matauang` (`kodeuang`, `namauang`, `acuan`, `kursbeli`, `kursjual`, `tglupdate`)
  VALUES ('IDR', 'Indonesia Rupiah', 1, 1.00, 1.00, NULL);
COMMIT;
INSERT INTO `userlevel` (`iduserlevel`, `nama`, `kewenangan`, `hanyabaca`)
  VALUES (1, 'Administrator', -1, -1);
COMMIT;
INSERT INTO `user` (`iduser`, `uname`, `pwd`, `nama`, `iduserlevel`)
  VALUES (1, 'admin', 'd41d8cd98f00b204e9800998ecf8427e', 'Administrator', 1);
COMMIT;
