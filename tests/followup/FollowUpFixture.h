#pragma once

// What the tests of the follow-up of a registration share (cancellation,
// transfer, handover, documents, letters, lists): a cancellation's input,
// the balance invariant counting the money a
// package transfer carried over, and statement failures planted with
// triggers.

#include "../registration/RegistrationFixture.h"
#include "followup/CancellationService.h"

inline TPembatalanInput CancellationOf(qint64 id, const char *fee)
{
    TPembatalanInput in;
    in.idPendaftaran = id;
    in.tanggal = QDateTime(QDate(2026, 12, 20), QTime(14, 0));
    in.idKaryawan = 1;
    in.idPenyimpan = 1;
    in.biayaPembatalan = Decimal::fromText(fee);
    in.alasan = QStringLiteral("Sakit");
    return in;
}

// The balance invariant of every registration and currency: bayar is the
// sum of its payments' bayarkan, and titipan the sum of their titipkan
// plus the money a package transfer carried over from the old
// registration (its bayar and titipan in that currency).
inline QString BalanceMismatchesWithTransfers()
{
    return Rows(QStringLiteral(
        "select b.idpendaftaran, b.kodeuang, b.bayar, b.titipan from pendaftarbiaya b "
        "where b.bayar <> (select ifnull(sum(d.bayarkan), 0) from pendaftarbayar y join pendaftarbayardtl d "
        "on d.idpendaftarbayar = y.idpendaftarbayar where y.idpendaftaran = b.idpendaftaran and d.kodeuang = b.kodeuang) "
        "or b.titipan <> (select ifnull(sum(d.titipkan), 0) from pendaftarbayar y join pendaftarbayardtl d "
        "on d.idpendaftarbayar = y.idpendaftarbayar where y.idpendaftaran = b.idpendaftaran and d.kodeuang = b.kodeuang) "
        "+ (select ifnull(sum(o.bayar + o.titipan), 0) from pembatalan c join pendaftarbiaya o "
        "on o.idpendaftaran = c.idpendaftaran where c.idpendaftaranbaru = b.idpendaftaran and o.kodeuang = b.kodeuang) "
        "order by b.idpendaftaran, b.kodeuang"));
}

// A statement of the save that fails: a trigger raising an error before
// the table's row is written (when the condition over NEW holds).
inline void PlantFailure(TestDatabase &db, const QString &table, const QString &event, const QString &condition = QString())
{
    db.exec(QStringLiteral("drop trigger if exists gagal_uji"));
    const QString signal = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Gagal uji'");
    db.exec(QStringLiteral("create trigger gagal_uji before %1 on %2 for each row %3")
                .arg(event, table,
                     condition.isEmpty() ? signal : QStringLiteral("begin if %1 then %2; end if; end").arg(condition, signal)));
}

inline void RemoveFailure(TestDatabase &db)
{
    db.exec(QStringLiteral("drop trigger if exists gagal_uji"));
}

// The document counters of the kinds, "3:1 5:0".
inline QString Counters(std::initializer_list<int> kinds)
{
    QStringList parts;
    for (int kind : kinds)
        parts << QStringLiteral("%1:%2").arg(kind).arg(
                     KxDB->GetValue(QStringLiteral("select ifnull(max(nomor), 0) from nota where id = %1").arg(kind), vkInteger).toInt());
    return parts.join(QLatin1Char(' '));
}
