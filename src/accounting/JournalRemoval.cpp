#include "accounting/JournalRemoval.h"

#include "units/KxConnection.h"
#include "units/SqlLiterals.h"

void DeleteJournalByNumber(TKxConnection &accounting, const QString &nojurnal)
{
    if (nojurnal.trimmed().isEmpty())
        return;
    accounting.inTransaction([&](TKxConnection &tx) {
        // The lines go with their header (ON DELETE CASCADE); deleting them
        // first keeps a stand-in without the cascade correct too.
        tx.exec(QStringLiteral("delete from ak_jurnal_detail where nojurnal = %1").arg(QuoteStr(nojurnal)));
        tx.exec(QStringLiteral("delete from ak_jurnal where nojurnal = %1").arg(QuoteStr(nojurnal)));
    });
}

QString JournalRemovalFailedMessage(const QString &nojurnal, const QString &error)
{
    return QStringLiteral("Data sudah dihapus, tetapi jurnal %1 di database akuntansi gagal dihapus: %2. "
                          "Hapus jurnal itu dari aplikasi akuntansi.")
        .arg(nojurnal, error);
}
