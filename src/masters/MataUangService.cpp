/*
 * Reads, validates, saves and deletes currencies in matauang. normalized trims the texts,
 * capitalises the code and gives the reference currency the rate 1 before rounding to two places.
 * SaveMataUang checks the right, normalizes and validates outside the transaction. Inside it, the
 * stored row's reference flag overrides the rate, the row is inserted or updated by the old code,
 * and the audit is written; a changed code is audited as the old code deleted and the new one
 * added.
 */
#include "masters/MataUangService.h"

#include "access/MenuIndex.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

namespace {

TMataUangInput normalized(const TMataUangInput &input)
{
    TMataUangInput in = input;
    in.kodeUang = in.kodeUang.trimmed().toUpper();
    in.namaUang = in.namaUang.trimmed();
    // The old code is trimmed but not capitalised; the update finds the stored row by it as typed.
    in.kodeLama = in.kodeLama.trimmed();
    // The reference currency is worth one unit of itself, whatever was typed.
    if (in.acuan)
        in.kursJual = Decimal(1);
    // Rounds after forcing, so a rate typed as 16250.456 is kept as 16250.46.
    in.kursJual = in.kursJual.rounded(2);
    return in;
}

} // namespace

const TFieldSet<TMataUangInput> &MataUangFields()
{
    static const TFieldSet<TMataUangInput> set{
        QStringLiteral("matauang"),
        {
            {QStringLiteral("kodeuang"), &TMataUangInput::kodeUang, QStringLiteral("Kode Mata Uang"), 3,
             ffRequired | ffNaturalKey},
            {QStringLiteral("namauang"), &TMataUangInput::namaUang, QStringLiteral("Nama Mata Uang"), 60, ffRequired},
            {QStringLiteral("kursjual"), &TMataUangInput::kursJual, QStringLiteral("Kurs")},
            {QStringLiteral("acuan"), &TMataUangInput::acuan, QStringLiteral("Acuan"), 0, ffNoWrite},
            {QStringLiteral("kode_lama"), &TMataUangInput::kodeLama, QStringLiteral("Kode lama"), 3, ffOption},
        },
        {}};
    return set;
}

void ValidateMataUang(const TMataUangInput &in)
{
    // A rate of 0 would later divide by zero wherever amounts are converted.
    Check(in.acuan || in.kursJual > Decimal(0), QStringLiteral("Nominal kurs harus lebih dari 0"),
          QStringLiteral("kursjual"));
    AtMost(in.kursJual, DecimalColumnLimit(17, 2), QStringLiteral("Kurs"), QStringLiteral("kursjual"));
    ValidateFields(in, MataUangFields());
}

QString SaveMataUang(TKxConnection &connection, const TMataUangInput &input)
{
    // An old code of only blanks counts as none, the same test the save applies after normalizing.
    RequireRight(miMataUang, input.kodeLama.trimmed().isEmpty() ? rmInsert : rmEdit);
    TMataUangInput in = normalized(input);
    ValidateMataUang(in);
    return connection.inTransaction([&](TKxConnection &tx) {
        if (!in.kodeLama.isEmpty()) {
            // The stored row decides whether it is the reference currency.
            const auto stored = tx.select(
                QStringLiteral("select acuan from matauang where kodeuang = %1 for update").arg(QuoteStr(in.kodeLama)));
            // The row named by the old code is gone, so nothing is written.
            if (stored->isEmpty())
                throw EValidation(GoneMessage());
            // The stored flag wins: a row marked reference on the server keeps the rate 1 even
            // when the input says otherwise.
            if (stored->valueAt(0, 0).toInt() != 0)
                in.kursJual = Decimal(1);
        }
        TAuditedRow audit(tx, QStringLiteral("matauang"), QStringLiteral("kodeuang"));
        if (!in.kodeLama.isEmpty())
            audit.before(in.kodeLama);
        TKxSQL sql;
        sql.TableName = QStringLiteral("matauang");
        SetColumns(sql, in, MataUangFields());
        sql.Set(QStringLiteral("kursbeli"), FloatToSQL(in.kursJual));
        if (in.kodeLama.isEmpty()) {
            tx.exec(sql.InsertText());
        } else {
            // Matching on the old code lets the same update change the key itself, as from USN to
            // USD.
            sql.Where(QStringLiteral("kodeuang"), QuoteStr(in.kodeLama));
            tx.exec(sql.UpdateText());
        }
        // A code changed by hand is the old document's last row and the
        // first of the new one.
        if (!in.kodeLama.isEmpty() && in.kodeLama.compare(in.kodeUang, Qt::CaseInsensitive) != 0) {
            audit.record(aaHapus, in.kodeLama);
            TAuditedRow(tx, QStringLiteral("matauang"), QStringLiteral("kodeuang")).record(aaTambah, in.kodeUang);
        } else {
            // An unchanged code, even one differing only in case, gives one update entry; a new
            // currency gives one addition.
            audit.record(in.kodeLama.isEmpty() ? aaTambah : aaUbah, in.kodeUang);
        }
        return in.kodeUang;
    });
}

TMataUangInput LoadMataUangOrNew(TKxConnection &connection, const QString &kodeUang)
{
    TMataUangInput in;
    in.kodeUang = kodeUang.trimmed().toUpper();
    const auto row = connection.select(
        QStringLiteral("select * from matauang where kodeuang = %1").arg(QuoteStr(in.kodeUang)));
    // No stored row: only the code is set and kodeLama stays empty, so saving it inserts.
    if (row->isEmpty())
        return in;
    ReadFields(in, MataUangFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->valueAt(0, row->requireField(c)); });
    // kodeLama holds the stored code, so saving it updates this row.
    in.kodeLama = in.kodeUang;
    return in;
}

void DeleteMataUang(TKxConnection &connection, const QString &kodeUang)
{
    RequireRight(miMataUang, rmDelete);
    connection.inTransaction([&](TKxConnection &tx) {
        TAuditedRow audit(tx, QStringLiteral("matauang"), QStringLiteral("kodeuang"));
        // Codes are stored in capitals, whatever the caller typed.
        audit.before(kodeUang.trimmed().toUpper());
        tx.exec(QStringLiteral("delete from matauang where kodeuang = %1").arg(QuoteStr(kodeUang)));
        audit.record(aaHapus, kodeUang.trimmed().toUpper());
    });
}
