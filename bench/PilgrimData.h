/*
 * Generates every pilgrim in one insert … select over the MariaDB sequence table seq_1_to_<rows>,
 * so ids run from 1 to rows. Every text column is derived from seq by modulo arithmetic, so the
 * same row count always gives the same data, apart from last_update, which comes from now().
 */
#pragma once

#include "TestDatabase.h"

#include <QString>

// Fills the pilgrim table with rows that look like an agency's register:
// Indonesian names, addresses, phones and birth dates. With regions every
// pilgrim lives in city 1 or 2 of province 32, which the caller creates.
inline void FillPilgrims(TestDatabase &db, int rows, bool withRegions = false)
{
    // Once rows has filled %1, these strings replace %2 and %3. Example: seq 7 gives idkota and
    // idkotalahir 1 + 7 % 2 = 2, while seq 8 gives city 1; both get province 32.
    const QString regionColumns = withRegions ? QStringLiteral(", idkota, idkotalahir, idpropinsi") : QString();
    const QString regionValues = withRegions ? QStringLiteral(", 1 + seq % 2, 1 + seq % 2, 32") : QString();
    db.exec(QStringLiteral(
                "insert into peserta (idpeserta, noktp, nama, namaayah, namaibu, alamat, telp, hp, tgllahir, jnskelamin, "
                "goldarah, agama, statusnikah, pekerjaan, nonaktif, jenismember, last_update, nip, jabatan, pendidikan, "
                "nobpjs%2) "
                "select seq, concat('3273', lpad(seq, 12, '0')), "
                "concat(elt(1 + seq % 10, 'Ahmad', 'Siti', 'Budi', 'Dewi', 'Nur', 'Fauzi', 'Aminah', 'Hasan', "
                "'Rahmat', 'Lestari'), ' ', elt(1 + (seq div 10) % 8, 'Hidayat', 'Santoso', 'Wijaya', 'Saputra', "
                "'Kurniawan', 'Rahayu', 'Nasution', 'Siregar'), ' ', seq), "
                "concat('Ayah ', seq % 977), concat('Ibu ', seq % 991), "
                "concat('Jl. ', elt(1 + seq % 5, 'Merdeka', 'Asia Afrika', 'Sudirman', 'Diponegoro', 'Ahmad Yani'), "
                "' No. ', seq % 300, ' RT ', seq % 12, ' RW ', seq % 9), "
                "concat('022', lpad(seq % 9999999, 7, '0')), concat('0812', lpad(seq, 8, '0')), "
                "'1960-01-01' + interval (seq % 15000) day, if(seq % 2, 'Laki-laki', 'Perempuan'), "
                "elt(1 + seq % 4, 'A', 'B', 'AB', 'O'), 'Islam', 'Nikah', "
                "elt(1 + seq % 4, 'Wiraswasta', 'PNS', 'Guru', 'Pedagang'), 0, 'silver', now(), '', '', 'SMA', "
                "concat('000', seq)%3 from seq_1_to_%1")
                .arg(rows)
                .arg(regionColumns, regionValues));
}
