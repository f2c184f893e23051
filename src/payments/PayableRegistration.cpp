/*
 * Decides whether a registration may take a new installment, both as a search condition and as a
 * check that reads its flags.
 */
#include "payments/PayableRegistration.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"

QString PayableRegistrationCondition()
{
    return QStringLiteral(" and p.batal=0 and p.statusberangkat=0 and p.lunas=0 ");
}

QString PayableRegistrationSql(qint64 idPendaftaran)
{
    return QStringLiteral("select batal, statusberangkat, lunas from pendaftaran where idpendaftaran = %1").arg(idPendaftaran);
}

// Only the first reason in the fixed order is returned. A missing registration also yields empty.
QString PayableRegistrationRefusal(TKxConnection &connection, qint64 idPendaftaran)
{
    const auto row = connection.select(PayableRegistrationSql(idPendaftaran));
    if (row->isEmpty())
        return QString();
    if (row->asInteger(QStringLiteral("batal")) != 0)
        return QStringLiteral("Pendaftaran sudah dibatalkan");
    if (row->asInteger(QStringLiteral("statusberangkat")) != 0)
        return QStringLiteral("Peserta sudah berangkat");
    if (row->asInteger(QStringLiteral("lunas")) != 0)
        return QStringLiteral("Piutang sudah lunas");
    return QString();
}
