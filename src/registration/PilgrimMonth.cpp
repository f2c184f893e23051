/*
 * Carries out the month rule: under a row lock on the pilgrim it counts his other counting
 * registrations of the month, refuses when there is one, then raises the row's version.
 */
#include "registration/PilgrimMonth.h"

#include "registration/PendaftaranInput.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

QString PilgrimMonthTakenMessage(const QDate &month)
{
    return QStringLiteral("Peserta sudah mendaftar untuk keberangkatan bulan ") + BulanTahun(month);
}

void ClaimPilgrimMonth(TKxConnection &tx, qint64 idPeserta, const QDate &month, qint64 ownId, const QString &field)
{
    // Selecting from `peserta` FOR UPDATE locks the pilgrim's row; the subquery counts his
    // registrations for the month that are not cancelled, leaving out ownId.
    const auto row = tx.select(QStringLiteral("select (select count(*) from pendaftaran r where r.idpeserta = p.idpeserta "
                                              "and r.blnthnberangkat = %2 and r.batal = 0 and r.idpendaftaran <> %3) "
                                              "from peserta p where p.idpeserta = %1 for update")
                                   .arg(idPeserta)
                                   .arg(QuoteDateSQL(month))
                                   .arg(ownId));
    // An unknown pilgrim gives no row and passes; the update that follows then changes nothing.
    Check(row->isEmpty() || row->valueAt(0, 0).toInt() == 0, PilgrimMonthTakenMessage(month), field);
    WritePilgrimRow(tx, idPeserta);
}

void WritePilgrimRow(TKxConnection &tx, qint64 idPeserta)
{
    tx.exec(PilgrimRowWriteSql(idPeserta));
}

QString PilgrimRowWriteSql(qint64 idPeserta)
{
    // Raising `versi` is the write that makes two competing saves conflict.
    return QStringLiteral("update peserta set versi = versi + 1 where idpeserta = %1").arg(idPeserta);
}
