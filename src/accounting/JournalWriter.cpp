#include "accounting/JournalWriter.h"

#include "accounting/JournalSourceKind.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

const TJournalSource &sourceOf(int kind)
{
    const TJournalSource *source = FindJournalSource(kind);
    if (!source)
        throw EValidation(QStringLiteral("Belum tersedia"));
    return *source;
}

QString keyCondition(const TJournalSource &source, const TJournalRowKey &key)
{
    QString condition = QStringLiteral("%1=%2").arg(source.keyColumns.value(0)).arg(key.id);
    if (source.keyColumns.size() > 1)
        condition += QStringLiteral(" and %1=%2").arg(source.keyColumns.value(1)).arg(key.idx);
    return condition;
}

QString headerStatement(const TJournalEntry &entry, const QString &nojurnal)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("ak_jurnal");
    sql.InsertMode = 2;
    sql.NoUpdateFields = {QStringLiteral("nojurnal")};
    sql.Set(QStringLiteral("nojurnal"), QuoteStr(nojurnal))
        .Set(QStringLiteral("jenis"), QStringLiteral("0"))
        .Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId))
        .Set(QStringLiteral("tanggal"), QuoteDateTime(entry.tanggal))
        .Set(QStringLiteral("nama_transaksi"), QuoteStr(entry.description))
        .Set(QStringLiteral("notrans"), QuoteStr(entry.notrans))
        .Set(QStringLiteral("nobukti"), QuoteStr(entry.nobukti));
    return sql.InsertText();
}

QString linesStatement(TAccountResolver &accounts, const TJournalEntry &entry, const QString &nojurnal)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("ak_jurnal_detail");
    sql.InsertMode = 3;
    sql.SetFields({QStringLiteral("nojurnal"), QStringLiteral("kodeakun"), QStringLiteral("jumlah_debit"),
                   QStringLiteral("jumlah_kredit"), QStringLiteral("nominal"), QStringLiteral("kurs"),
                   QStringLiteral("idmatauang")});
    sql.NoUpdateFields = {QStringLiteral("nojurnal"), QStringLiteral("kodeakun"), QStringLiteral("kurs"),
                          QStringLiteral("idmatauang")};
    for (const TJournalLine &line : entry.lines)
        sql.AddRow({QuoteStr(nojurnal), QuoteStr(line.account), FloatToSQL(line.debit()), FloatToSQL(line.credit()),
                    FloatToSQL(line.value), FloatToSQL(line.rate), QString::number(accounts.currencyId(line.currency))});
    return sql.InsertText();
}

QString deleteJournalStatements(const QString &nojurnal)
{
    // The lines go with their header in the stand-in (a cascade); deleting
    // them first keeps an accounting database without the cascade right.
    const QString number = QuoteStr(nojurnal);
    return QStringLiteral("delete from ak_jurnal_detail where nojurnal=%1; delete from ak_jurnal where nojurnal=%1")
        .arg(number);
}

} // namespace

QString NewJournalNumber(TKxConnection &accounting)
{
    accounting.exec(QStringLiteral("CALL sp_kode('Jurnal Umum', @jelava_nojurnal)"));
    const QString number = accounting.select(QStringLiteral("SELECT @jelava_nojurnal"))->text(0).trimmed();
    if (number.isEmpty())
        throw EProgramError(QStringLiteral("Database akuntansi tidak memberi nomor jurnal"));
    return number;
}

QString WriteJournal(TKxConnection &accounting, TAccountResolver &accounts, const TJournalEntry &entry)
{
    const QString nojurnal = entry.nojurnal.isEmpty() ? NewJournalNumber(accounting) : entry.nojurnal;
    if (entry.removeOnly) {
        accounting.exec(deleteJournalStatements(nojurnal));
        return nojurnal;
    }
    // Header, old lines and new lines in one round trip.
    QStringList statements{headerStatement(entry, nojurnal),
                           TKxSQL::BuildDelete(QStringLiteral("ak_jurnal_detail"), {QStringLiteral("nojurnal")},
                                               {QuoteStr(nojurnal)}, false)};
    if (!entry.lines.empty())
        statements << linesStatement(accounts, entry, nojurnal);
    accounting.exec(statements.join(QStringLiteral(";\r\n")));
    return nojurnal;
}

bool JournalMatches(TKxConnection &accounting, const TJournalEntry &entry, const QString &nojurnal)
{
    const QString number = QuoteStr(nojurnal);
    const auto header = accounting.select(
        QStringLiteral("select nama_transaksi, notrans, nobukti, tanggal from ak_jurnal where nojurnal=%1").arg(number));
    if (entry.removeOnly)
        return header->isEmpty();
    if (header->isEmpty() || header->textAt(0, 0) != entry.description || header->textAt(0, 1) != entry.notrans
        || header->textAt(0, 2) != entry.nobukti || header->valueAt(0, 3).toDateTime() != entry.tanggal)
        return false;
    const auto lines = accounting.select(
        QStringLiteral("select d.kodeakun, m.kodeuang, sum(d.jumlah_debit), sum(d.jumlah_kredit), sum(d.nominal) "
                       "from ak_jurnal_detail d left join ak_matauang m on m.idmatauang=d.idmatauang "
                       "where d.nojurnal=%1 group by d.kodeakun, m.kodeuang")
            .arg(number));
    const QHash<QString, TJournalLineSum> expected = SumJournalLines(entry.lines);
    if (lines->recordCount() != expected.size())
        return false;
    for (int r = 0; r < lines->recordCount(); ++r) {
        const auto found = expected.constFind(JournalLineSumKey(lines->textAt(r, 0), lines->textAt(r, 1)));
        if (found == expected.constEnd() || found->debit != lines->decimalAt(r, 2)
            || found->credit != lines->decimalAt(r, 3) || found->nominal != lines->decimalAt(r, 4))
            return false;
    }
    return true;
}

TSourceState LockSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key)
{
    const TJournalSource &source = sourceOf(kind);
    const auto row = main.select(QStringLiteral("select posted from %1 where %2 for update")
                                     .arg(source.table, keyCondition(source, key)));
    if (row->isEmpty())
        return TSourceState::Missing;
    return row->valueAt(0, 0).toInt() == 1 ? TSourceState::Posted : TSourceState::Unposted;
}

void MarkSourceRow(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal)
{
    const TJournalSource &source = sourceOf(kind);
    QStringList whereValues{QString::number(key.id)};
    if (source.keyColumns.size() > 1)
        whereValues << QString::number(key.idx);
    main.exec(TKxSQL::BuildUpdate(source.table, {QStringLiteral("nojurnal"), QStringLiteral("posted")},
                                  {QuoteStr(nojurnal), QStringLiteral("1")}, source.keyColumns, whereValues, false));
}

bool SourceRowMarked(TKxConnection &main, int kind, const TJournalRowKey &key, const QString &nojurnal)
{
    const TJournalSource &source = sourceOf(kind);
    const auto row = main.select(QStringLiteral("select posted, nojurnal from %1 where %2")
                                     .arg(source.table, keyCondition(source, key)));
    return !row->isEmpty() && row->valueAt(0, 0).toInt() == 1 && row->textAt(0, 1) == nojurnal;
}
