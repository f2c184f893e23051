#include "units/DocumentNumbers.h"

#include "units/KxDB.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

struct KindInfo
{
    const char *name;
    const char *prefix;
};

// Index = kind; entry 0 unused.
const KindInfo Kinds[LastDocumentKind + 1] = {
    {"", ""},
    {"", "K"},
    {"", "M"},
    {"Pendaftaran", "D"},
    {"Pembayaran Angsuran", "A"},
    {"Pembatalan", "T"},
    {"Permohonan Paspor", "P"},
    {"Permohonan Visa", "V"},
    {"Serah Terima Paspor", "S"},
    {"Serah Terima Visa", "I"},
    {"", "C"},
    {"", ""},
    {"Pemberian fasilitas", "F"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Pembayaran Booking", "B"},
    {"Angsuran Agen", "G"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Layanan Beli", "BL"},
    {"Fee Marketing", "FE"},
    {"", ""},
    {"Deposit Mitra", "DM"},
    {"Surat Keterangan Umroh CS", "SUKETCS"},
    {"Surat Keterangan Umroh Agen", "SUKETAGEN"},
    {"SisKo_Patuh", "SISKOPATUH"},
    {"Permohonan Asuransi", ""},
    {"Serah Terima Asuransi", ""},
    {"", ""},
    {"Surat Rekom", "REKOM"},
    {"Detail Angsuran", "A"},
};

bool validKind(int kind)
{
    return kind >= FirstDocumentKind && kind <= LastDocumentKind;
}

} // namespace

QString DocumentKindName(int kind)
{
    return validKind(kind) ? QString::fromLatin1(Kinds[kind].name) : QString();
}

QString DocumentKindPrefix(int kind)
{
    return validKind(kind) ? QString::fromLatin1(Kinds[kind].prefix) : QString();
}

QString NextDocumentNumber(int kind, int increment, TKxConnection *connection)
{
    TKxConnection *con = connection ? connection : KxDB->FDBCon;
    const QString prefix = DocumentKindPrefix(kind);
    if (increment > 0)
        con->exec(QStringLiteral(" insert into nota (nomor, id, prefix)values(%1,%2,%3) on duplicate key update nomor = nomor+ %1")
                      .arg(increment)
                      .arg(kind)
                      .arg(QuoteStr(prefix)));
    auto ds = KxDB->OpenReadOnlyQuery(QStringLiteral("select nomor, prefix from nota where id=%1").arg(kind), con);
    qint64 number = 0;
    QString storedPrefix = prefix;
    if (ds->isEmpty()) {
        con->exec(QStringLiteral("insert ignore into nota (nomor, id, prefix)values(0,%1,%2)").arg(kind).arg(QuoteStr(prefix)));
    } else {
        number = ds->value(0).toLongLong();
        storedPrefix = ds->text(1);
    }
    return storedPrefix + QStringLiteral("%1").arg(number + 1, 8, 10, QLatin1Char('0'));
}

void InitDocumentNumbers(TKxConnection *connection, bool keepPrefixes)
{
    TKxConnection *con = connection ? connection : KxDB->FDBCon;
    TKxSQL sql;
    sql.TableName = QStringLiteral("nota");
    sql.InsertMode = keepPrefixes ? 1 : 2;
    sql.Fields = {QStringLiteral("id"), QStringLiteral("nomor"), QStringLiteral("prefix")};
    sql.NoUpdateFields = {QStringLiteral("id"), QStringLiteral("nomor")};
    for (int kind = FirstDocumentKind; kind <= LastDocumentKind; ++kind)
        if (!DocumentKindName(kind).isEmpty())
            sql.AddRow({QString::number(kind), QStringLiteral("0"), QuoteStr(DocumentKindPrefix(kind))});
    con->exec(sql.InsertText());
}
