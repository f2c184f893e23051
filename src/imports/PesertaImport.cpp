/*
 * Checks and stores a sheet of pilgrims. Rows are read through the column mapping into register
 * inputs, matched by NIK against stored pilgrims, and given a status (new, updated, skipped,
 * refused) in a preview that both the wizard and the real run build. RunImport builds that preview
 * again inside a transaction and writes each row that is not refused, optionally registering it
 * for a package through RegistrationMaker. A refusal met while writing either aborts an
 * all-or-nothing import or makes the run start again with a savepoint per row. Mapping choices are
 * saved only when a run reaches its end.
 */
#include "imports/PesertaImport.h"

#include "access/MenuIndex.h"
#include "imports/ImportMappingStore.h"
#include "imports/ImportValues.h"
#include "imports/SheetFile.h"
#include "partners/AgenDaftarService.h"
#include "registration/NewRegistration.h"
#include "masters/CurrencyRates.h"
#include "registration/RegistrationService.h"
#include "units/CurrentUser.h"
#include "units/DateRules.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// ---------------------------------------------------------------- reading rows

// The sheet's values of one row before they meet the register.
struct SheetValues
{
    // The pilgrim as the sheet gives it; fields whose cells are empty or refused keep their
    // defaults.
    TPesertaInput peserta;
    TPendaftarPaspor paspor;
    // Only keys whose cell was non-empty and read without a file problem; this decides which
    // stored fields may be filled and whether a NIK was given.
    QSet<QString> given;              // field keys with a value in the row
    // Holds every mapped key, including those with empty cells, so a later error can land on its
    // cell.
    std::map<QString, int> columnOf;  // field key -> sheet column
};

// The cities of the register by upper-case name (the first id of a name).
QHash<QString, qint64> loadCities(TKxConnection &connection)
{
    // Names are trimmed and upper-cased, and rows come in id order with the first kept, so a name
    // held twice maps to its lowest id.
    QHash<QString, qint64> cities;
    const auto rows = connection.select(QStringLiteral("select idkota, nama from kota order by idkota"));
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString name = rows->textAt(r, 1).trimmed().toUpper();
        if (!cities.contains(name))
            cities.insert(name, rows->valueAt(r, 0).toLongLong());
    }
    return cities;
}

class RowReader
{
public:
    RowReader(const TImportSource &source, const TImportMapping &mapping, const QHash<QString, qint64> &cities)
        : m_source(source), m_mapping(mapping), m_cities(cities)
    {
    }

    // Whether any mapped cell of the row holds something.
    bool hasData(const TSheetRow &row) const
    {
        // Only mapped columns count: a row with data only in unmapped columns is skipped as empty.
        for (const auto &[column, key] : m_mapping)
            if (!row.cell(column).isEmpty())
                return true;
        return false;
    }

    SheetValues read(const TSheetRow &sheetRow, TImportRow &row) const
    {
        SheetValues v;
        // A hidden row is still read, so all its problems show, but it is refused as a whole
        // (column 0).
        if (sheetRow.hidden)
            addError(row, 0, QStringLiteral("Baris disembunyikan di lembar kerja; tampilkan barisnya bila ingin diimpor"));
        for (const auto &[column, key] : m_mapping) {
            v.columnOf[key] = column;
            // A vertical merge over this cell refuses the row and names the range, e.g. "Sel
            // gabungan C5:C7".
            if (const TSheetRange *merged = m_source.sheet.verticalMergeAt(sheetRow.number, column))
                addError(row, column, QStringLiteral("Sel gabungan %1%2:%3%4 mencakup beberapa baris; pisahkan selnya")
                                          .arg(ColumnLetters(merged->firstColumn)).arg(merged->firstRow)
                                          .arg(ColumnLetters(merged->lastColumn)).arg(merged->lastRow));
            const TSheetCell &cell = sheetRow.cell(column);
            // An empty cell is not "given" and leaves its field at its default.
            if (cell.isEmpty())
                continue;
            // A cell the file reader flagged is refused with its address and is not parsed.
            if (!cell.problem.isEmpty()) {
                addError(row, column, QStringLiteral("Sel %1%2: %3").arg(ColumnLetters(column)).arg(sheetRow.number).arg(cell.problem));
                continue;
            }
            v.given.insert(key);
            readValue(key, column, cell, v, row);
        }
        return v;
    }

    static void addError(TImportRow &row, int column, const QString &message)
    {
        row.issues.push_back({column, message, true});
    }

private:
    // Dispatches on the field's kind; within a kind the key picks the member that gets the value,
    // and any reader error becomes a refusal on this cell.
    void readValue(const QString &key, int column, const TSheetCell &cell, SheetValues &v, TImportRow &row) const
    {
        // Every mapped key is expected to be a known import field; the result is used without a
        // null check.
        const TImportField *field = FindImportField(key);
        QString error;
        TPesertaInput &p = v.peserta;
        switch (field->kind) {
        case TImportKind::Identity:
            p.noKtp = ImportIdentity(cell, &error);
            break;
        case TImportKind::Sex:
            p.jnsKelamin = ImportSex(cell, &error);
            break;
        case TImportKind::Phone:
            (key == QLatin1String("hp") ? p.hp : p.telp) = ImportPhone(cell, &error);
            break;
        case TImportKind::Choice: {
            const QString choice = ImportChoice(key, cell, &error);
            // Any choice key other than the first three fills kewarganegaraan.
            if (key == QLatin1String("statusnikah"))
                p.statusNikah = choice;
            else if (key == QLatin1String("pendidikan"))
                p.pendidikan = choice;
            else if (key == QLatin1String("goldarah"))
                p.golDarah = choice;
            else
                p.kewarganegaraan = choice;
            break;
        }
        case TImportKind::Date: {
            const QDate date = ImportDate(cell, m_source.sheet.date1904, &error);
            // Any date key other than these two fills the passport's expiry date.
            if (key == QLatin1String("tgllahir"))
                p.tglLahir = date;
            else if (key == QLatin1String("paspor.tanggal"))
                v.paspor.tanggal = date;
            else
                v.paspor.tglBerlaku = date;
            break;
        }
        case TImportKind::City: {
            const QString name = ImportText(cell);
            const auto it = m_cities.find(name.toUpper());
            // An unknown passport office refuses the row, while an unknown home or birth city only
            // adds a note; "kota" fills idKota and any other city key idKotaLahir.
            if (key == QLatin1String("paspor.kota")) {
                v.paspor.kota = name;
                if (it != m_cities.end())
                    v.paspor.idKota = *it;
                else
                    error = QStringLiteral("Kantor Imigrasi \"%1\" tidak ada di data kota").arg(name);
            } else if (it != m_cities.end()) {
                (key == QLatin1String("kota") ? p.idKota : p.idKotaLahir) = *it;
            } else {
                // A city the register lacks is left empty: the pilgrim is
                // still imported, the clerk sees why the city is missing.
                row.issues.push_back({column, QStringLiteral("Kota \"%1\" tidak ada di data kota; %2 dikosongkan")
                                                  .arg(name, field->caption), false});
            }
            break;
        }
        case TImportKind::Text: {
            const QString text = ImportText(cell);
            if (key == QLatin1String("nama")) p.nama = text;
            else if (key == QLatin1String("alamat")) p.alamat = text;
            else if (key == QLatin1String("namaayah")) p.namaAyah = text;
            else if (key == QLatin1String("namaibu")) p.namaIbu = text;
            else if (key == QLatin1String("agama")) p.agama = text;
            else if (key == QLatin1String("pekerjaan")) p.pekerjaan = text;
            else if (key == QLatin1String("nobpjs")) p.noBpjs = text;
            else if (key == QLatin1String("paspor.nomor")) v.paspor.nomor = text;
            else if (key == QLatin1String("paspor.nama")) v.paspor.nama = text;
            // The length is checked after the value is stored, so an over-long text stays in the
            // input but the row is refused, e.g. "Nama lebih dari 50 huruf" for a maxLength of 50.
            if (field->maxLength > 0 && text.size() > field->maxLength)
                error = QStringLiteral("%1 lebih dari %2 huruf").arg(field->caption).arg(field->maxLength);
            break;
        }
        }
        if (!error.isEmpty())
            addError(row, column, error);
    }

    // The reader holds references only, so it must not outlive the source, mapping and city table
    // it was built with; buildPreview keeps all three alive.
    const TImportSource &m_source;
    const TImportMapping &m_mapping;
    const QHash<QString, qint64> &m_cities;
};

// ---------------------------------------------------------------- the register

// The sheet's field key of a register column, for a message of the
// register's rules to land on its cell.
QString fieldKeyOfColumn(const QString &column)
{
    // Register columns named in a validation error are turned into mapping keys; passport columns
    // keep their name except the office id.
    if (column == QLatin1String("idkotalahir"))
        return QStringLiteral("tptlahir");
    if (column == QLatin1String("idkota"))
        return QStringLiteral("kota");
    if (column.startsWith(QLatin1String("paspor.")))
        return column == QLatin1String("paspor.idkota") ? QStringLiteral("paspor.kota") : column;
    return column;
}

// Statements over a list of values go in slices, so that no statement grows
// with the sheet.
template <class F>
void inSlices(const QStringList &literals, F &&each)
{
    // 1200 values give three statements, with 500, 500 and 200 values.
    for (qsizetype i = 0; i < literals.size(); i += 500)
        each(literals.mid(i, 500).join(QLatin1Char(',')));
}

std::map<QString, TPesertaInput> storedPilgrims(TKxConnection &connection, const QStringList &noKtp)
{
    QStringList columns;
    // Every pilgrim column is selected so the stored record can be read back whole, filled, and
    // saved again.
    for (const TField<TPesertaInput> &field : PesertaFields().fields)
        columns << field.column;
    QStringList literals;
    for (const QString &nik : noKtp)
        literals << QuoteStr(nik);
    std::map<QString, TPesertaInput> stored;
    inSlices(literals, [&](const QString &list) {
        const auto rows = connection.select(QStringLiteral("select %1 from peserta where noktp in (%2)")
                                                .arg(columns.join(QStringLiteral(", ")), list));
        for (int r = 0; r < rows->recordCount(); ++r) {
            TPesertaInput in;
            ReadFields(in, PesertaFields(), [&](const QString &c) { return rows->fieldIndex(c) >= 0; },
                       [&](const QString &c) { return rows->valueAt(r, rows->fieldIndex(c)); });
            // Keyed by the stored NIK; two stored pilgrims with one NIK leave the last row read.
            stored[in.noKtp] = in;
        }
    });
    return stored;
}

// "idpeserta|NOMOR" of the passports the pilgrims have.
QSet<QString> storedPassports(TKxConnection &connection, const QStringList &ids)
{
    QSet<QString> passports;
    // The ids are numeric and go into the list without quotes.
    inSlices(ids, [&](const QString &list) {
        const auto rows = connection.select(
            QStringLiteral("select idpeserta, upper(nomor) from paspor where idpeserta in (%1)").arg(list));
        for (int r = 0; r < rows->recordCount(); ++r)
            passports.insert(rows->textAt(r, 0) + QLatin1Char('|') + rows->textAt(r, 1));
    });
    return passports;
}

// The pilgrims registered, not cancelled, for the month.
QSet<qint64> registeredInMonth(TKxConnection &connection, const QStringList &ids, const QDate &month)
{
    QSet<qint64> registered;
    inSlices(ids, [&](const QString &list) {
        // distinct, since a pilgrim can hold several registrations for one month.
        const auto rows = connection.select(QStringLiteral("select distinct idpeserta from pendaftaran where batal = 0 "
                                                           "and blnthnberangkat = %1 and idpeserta in (%2)")
                                                .arg(QuoteDateSQL(month), list));
        for (int r = 0; r < rows->recordCount(); ++r)
            registered.insert(rows->valueAt(r, 0).toLongLong());
    });
    return registered;
}

// Fills the stored pilgrim's empty field from the sheet; true when it did.
bool fillIfEmpty(TPesertaInput &stored, const TPesertaInput &sheet, const QString &key)
{
    // A text is filled only when the stored one is blank after trimming and the sheet's is not, so
    // a stored value is never overwritten.
    auto text = [](QString &to, const QString &from) {
        if (!to.trimmed().isEmpty() || from.trimmed().isEmpty())
            return false;
        to = from;
        return true;
    };
    auto id = [](QVariant &to, const QVariant &from) {
        // Ids are filled under the same rule, with emptyId deciding what counts as blank.
        if (!FieldDetail::emptyId(to) || FieldDetail::emptyId(from))
            return false;
        to = from;
        return true;
    };
    if (key == QLatin1String("nama")) return text(stored.nama, sheet.nama);
    if (key == QLatin1String("alamat")) return text(stored.alamat, sheet.alamat);
    if (key == QLatin1String("namaayah")) return text(stored.namaAyah, sheet.namaAyah);
    if (key == QLatin1String("namaibu")) return text(stored.namaIbu, sheet.namaIbu);
    if (key == QLatin1String("hp")) return text(stored.hp, sheet.hp);
    if (key == QLatin1String("telp")) return text(stored.telp, sheet.telp);
    if (key == QLatin1String("agama")) return text(stored.agama, sheet.agama);
    if (key == QLatin1String("pekerjaan")) return text(stored.pekerjaan, sheet.pekerjaan);
    if (key == QLatin1String("nobpjs")) return text(stored.noBpjs, sheet.noBpjs);
    if (key == QLatin1String("jnskelamin")) return text(stored.jnsKelamin, sheet.jnsKelamin);
    if (key == QLatin1String("statusnikah")) return text(stored.statusNikah, sheet.statusNikah);
    if (key == QLatin1String("pendidikan")) return text(stored.pendidikan, sheet.pendidikan);
    if (key == QLatin1String("goldarah")) return text(stored.golDarah, sheet.golDarah);
    if (key == QLatin1String("kewarganegaraan")) return text(stored.kewarganegaraan, sheet.kewarganegaraan);
    if (key == QLatin1String("kota")) return id(stored.idKota, sheet.idKota);
    if (key == QLatin1String("tptlahir")) return id(stored.idKotaLahir, sheet.idKotaLahir);
    if (key == QLatin1String("tgllahir") && !stored.tglLahir.isValid() && sheet.tglLahir.isValid()) {
        stored.tglLahir = sheet.tglLahir;
        return true;
    }
    // Keys not listed here, such as noktp and the passport keys, are never filled.
    return false;
}

// The register's own rules over the input, the message put on its cell.
void checkRegisterRules(const TPesertaInput &in, const SheetValues &v, const QDate &today, TImportRow &row)
{
    // ValidatePeserta throws on the first failed rule and BornBefore runs only after it passes, so
    // a row shows one register rule at a time.
    try {
        ValidatePeserta(in);
        BornBefore(in.tglLahir, today, QStringLiteral("Tgl Lahir"), QStringLiteral("tgllahir"));
    } catch (const EValidation &e) {
        // An error on a field the mapping lacks lands on column 0, i.e. on the whole row.
        const auto it = v.columnOf.find(fieldKeyOfColumn(e.field()));
        RowReader::addError(row, it == v.columnOf.end() ? 0 : it->second, e.message());
    }
}

void checkPassport(TPendaftarPaspor &paspor, const TPesertaInput &pilgrim, const SheetValues &v, TImportRow &row)
{
    // A passport without its own name takes the pilgrim's name before it is validated.
    if (paspor.nama.trimmed().isEmpty())
        paspor.nama = pilgrim.nama;
    try {
        ValidateFields(paspor, PendaftarPasporFields(), QStringLiteral("paspor"));
        if (paspor.tglBerlaku < paspor.tanggal)
            throw EValidation(QStringLiteral("Berlaku paspor sebelum Tgl Paspor"), QStringLiteral("paspor.tglberlaku"));
    } catch (const EValidation &e) {
        // Refused for a missing office only when the office cell is empty:
        // an unknown one was named on its cell already.
        if (e.field() == QLatin1String("paspor.idkota") && v.given.contains(QStringLiteral("paspor.kota")))
            return;
        const auto it = v.columnOf.find(fieldKeyOfColumn(e.field()));
        RowReader::addError(row, it == v.columnOf.end() ? 0 : it->second, e.message());
    }
}

// ---------------------------------------------------------------- the preview

struct Preview
{
    TImportResult result;
    // Index i here belongs to result.rows[i]; both are pushed together.
    std::vector<SheetValues> values;   // parallel to the rows
    QDate month;                       // the registration's month, when registering
};

void requireMapped(const TImportMapping &mapping, const QString &key)
{
    for (const auto &[column, mapped] : mapping)
        if (mapped == key)
            return;
    throw EValidation(QStringLiteral("Kolom %1 belum dipetakan: pilih kolom lembar kerja yang berisi %1")
                          .arg(FindImportField(key)->caption));
}

Preview buildPreview(TKxConnection &connection, const TImportSource &source, const TImportOptions &options)
{
    // Both keys must be mapped before any row is read, since the checks below put errors on their
    // columns.
    requireMapped(options.mapping, QStringLiteral("nama"));
    requireMapped(options.mapping, QStringLiteral("noktp"));
    Preview preview;
    if (options.daftar) {
        // The package's departure month is needed before the rows, to find pilgrims already
        // registered for it.
        preview.month = LoadPaketPilihan(connection, options.daftar->idPaket).blnThnBerangkat;
        if (!options.daftar->idKaryawan.isValid() || FieldDetail::emptyId(options.daftar->idKaryawan))
            throw EValidation(QStringLiteral("Karyawan harus diisi"), QStringLiteral("idkaryawan"));
    }
    const QHash<QString, qint64> cities = loadCities(connection);
    // Today comes from the server, so the birth-date check does not depend on the clerk's clock.
    const QDate today = ServerToday(connection);
    const RowReader reader(source, options.mapping, cities);

    std::vector<TImportRow> &rows = preview.result.rows;
    std::map<QString, std::vector<std::size_t>> byNik;
    for (const TSheetRow &sheetRow : source.sheet.rows) {
        // Rows at or above the heading row and rows with all mapped cells empty are left out of
        // the result entirely.
        if (sheetRow.number <= source.headerRow || !reader.hasData(sheetRow))
            continue;
        TImportRow row;
        row.baris = sheetRow.number;
        SheetValues v = reader.read(sheetRow, row);
        row.peserta = v.peserta;
        if (v.peserta.nama.isEmpty())
            RowReader::addError(row, v.columnOf[QStringLiteral("nama")], QStringLiteral("Nama harus diisi"));
        // A NIK that was given but not readable already has its own error and an empty noKtp, so
        // only a missing cell gets this one.
        if (!v.given.contains(QStringLiteral("noktp")))
            RowReader::addError(row, v.columnOf[QStringLiteral("noktp")], QStringLiteral("NIK harus diisi"));
        // Only readable NIKs are indexed, so a row without one is neither matched nor compared for
        // duplicates; rows.size() is this row's index before the push.
        if (!v.peserta.noKtp.isEmpty())
            byNik[v.peserta.noKtp].push_back(rows.size());
        rows.push_back(row);
        preview.values.push_back(v);
    }
    // The same NIK twice: which row is right, only the partner knows.
    for (const auto &[nik, indexes] : byNik) {
        if (indexes.size() < 2)
            continue;
        for (std::size_t i : indexes) {
            QStringList others;
            for (std::size_t j : indexes)
                if (j != i)
                    others << QString::number(rows[j].baris);
            RowReader::addError(rows[i], preview.values[i].columnOf[QStringLiteral("noktp")],
                                QStringLiteral("NIK %1 juga ada di baris %2").arg(nik, others.join(QStringLiteral(", "))));
        }
    }

    QStringList niks;
    for (const auto &[nik, indexes] : byNik)
        niks << nik;
    // Duplicated NIKs are looked up too, so their rows still show a match beside their refusal.
    const std::map<QString, TPesertaInput> stored = storedPilgrims(connection, niks);
    QStringList storedIds;
    for (const auto &[nik, pilgrim] : stored)
        storedIds << pilgrim.id.toString();
    const QSet<QString> passports = storedPassports(connection, storedIds);
    // Registrations for the month are looked up only when the import registers.
    const QSet<qint64> registered = options.daftar ? registeredInMonth(connection, storedIds, preview.month) : QSet<qint64>();

    for (std::size_t i = 0; i < rows.size(); ++i) {
        TImportRow &row = rows[i];
        SheetValues &v = preview.values[i];
        const auto match = stored.find(v.peserta.noKtp);
        const bool matched = match != stored.end();
        TPendaftarPaspor paspor = v.paspor;
        const bool hasPassport = !paspor.nomor.isEmpty();
        if (matched) {
            row.idPeserta = match->second.id;
            // A matched row starts from the stored record, so sheet values enter it only through
            // fillIfEmpty in update mode; otherwise the stored pilgrim stays as it is.
            row.peserta = match->second;
            // A passport already stored under the same number is dropped from the row.
            if (hasPassport && passports.contains(row.idPeserta.toString() + QLatin1Char('|') + paspor.nomor.toUpper()))
                paspor = TPendaftarPaspor();   // stored already
            if (options.match == TImportMatch::Update) {
                for (const TImportField &field : ImportFields())
                    if (v.given.contains(field.key) && fillIfEmpty(row.peserta, v.peserta, field.key))
                        row.filled << field.caption;
                // Register rules are checked on the filled record only in update mode; a matched
                // row that is merely skipped is not validated.
                checkRegisterRules(row.peserta, v, today, row);
            }
            // A pilgrim already registered, not cancelled, for the same month is refused.
            if (options.daftar && registered.contains(row.idPeserta.toLongLong()))
                RowReader::addError(row, 0, QStringLiteral("Peserta sudah mendaftar untuk keberangkatan bulan ")
                                                + BulanTahun(preview.month));
        } else {
            checkRegisterRules(row.peserta, v, today, row);
        }
        // The sheet's passport is used for new pilgrims, in update mode, or when registering; a
        // matched pilgrim in skip mode without registration keeps no sheet passport.
        if (!paspor.nomor.isEmpty() && (!matched || options.match == TImportMatch::Update || options.daftar)) {
            checkPassport(paspor, row.peserta, v, row);
            row.paspor = paspor;
            // In update mode a new passport counts as a fill, which makes the row Perbarui rather
            // than Lewati.
            if (matched && options.match == TImportMatch::Update)
                row.filled << FindImportField(QStringLiteral("paspor.nomor"))->caption;
        }
        row.filled.removeDuplicates();
        // Only issues marked as errors refuse the row; notes such as an unknown home city do not.
        const bool hasError = std::any_of(row.issues.begin(), row.issues.end(), [](const TImportIssue &x) { return x.error; });
        if (hasError)
            row.status = TImportStatus::Tolak;
        else if (!matched)
            row.status = TImportStatus::Baru;
        else
            row.status = options.match == TImportMatch::Update && !row.filled.isEmpty() ? TImportStatus::Perbarui
                                                                                        : TImportStatus::Lewati;
    }
    return preview;
}

// ---------------------------------------------------------------- writing

// A passport of the sheet for a pilgrim who is not registered in the same
// step (a registration stores its passport itself): kept when the pilgrim
// already has one of that date or number.
void storePassport(TKxConnection &tx, qint64 idPeserta, const TPendaftarPaspor &paspor)
{
    // "for update" locks the found passport for the rest of the transaction; a passport with the
    // same date or the same number keeps the stored one.
    const auto found = tx.select(QStringLiteral("select idpaspor from paspor where idpeserta = %1 and (tanggal = %2 or nomor = %3) "
                                                "limit 1 for update")
                                     .arg(idPeserta)
                                     .arg(QuoteDateSQL(paspor.tanggal), QuoteStr(paspor.nomor)));
    if (!found->isEmpty())
        return;
    TKxSQL values;
    values.TableName = QStringLiteral("paspor");
    values.Set(QStringLiteral("idpeserta"), QString::number(idPeserta));
    SetColumns(values, paspor, PendaftarPasporFields());
    tx.exec(values.InsertText());
}

// What every registration of the import shares: the package as the form
// fills it, the partner's booking price, the facilities per sex.
class RegistrationMaker
{
public:
    RegistrationMaker(TKxConnection &connection, const TImportOptions &options)
        : m_options(options), m_daftar(*options.daftar)
    {
        m_paket = LoadPaketPilihan(connection, m_daftar.idPaket);
        // A partner's booking price replaces the package price; when its currency differs, today's
        // rate for that currency replaces the package rate.
        if (!options.idAgen.isNull()) {
            const TBookingPrice price = BookingPrice(connection, options.idAgen, m_daftar.idPaket);
            if (price.found) {
                m_paket.harga = price.biayaPaket;
                if (price.kodeUang != m_paket.kodeUang) {
                    m_paket.kodeUang = price.kodeUang;
                    m_paket.kurs = TodaysRate(connection, price.kodeUang);
                }
            }
        }
        const auto now = connection.select(QStringLiteral("select now()"));
        const QDateTime serverNow = now->valueAt(0, 0).toDateTime();
        // The date is the one chosen for the registration, or the server's; the time is always the
        // server's.
        m_tanggal = QDateTime(m_daftar.tanggal.isValid() ? m_daftar.tanggal : serverNow.date(), serverNow.time());
    }

    TPendaftaranInput input(TKxConnection &tx, const TImportRow &row)
    {
        TPendaftaranInput in;
        in.tanggal = m_tanggal;
        in.idKaryawan = m_daftar.idKaryawan;
        in.idAgen = m_options.idAgen;
        in.idPeserta = row.idPeserta;
        in.idPaketTravel = m_daftar.idPaket;
        in.blnThnBerangkat = m_paket.blnThnBerangkat;
        in.kodeUangPaket = m_paket.kodeUang;
        in.biayaPaket = m_paket.harga;
        in.kursPaket = m_paket.kurs;
        in.idTipeKamar = m_paket.idTipeKamar;
        // Each registration is made for the pilgrim themself.
        in.hubungan = QStringLiteral("Sendiri");
        in.fasilitas = facilities(tx, row.peserta.jnsKelamin);
        // The sheet's passport comes first; a stored pilgrim without one gets the latest stored
        // passport, a new pilgrim gets none.
        if (row.paspor)
            in.paspor = {*row.paspor};
        else if (row.status != TImportStatus::Baru)
            in.paspor = LatestPaspor(tx, row.idPeserta);
        return in;
    }

    TSavedPendaftaran save(TKxConnection &tx, const TPendaftaranInput &in) const
    {
        // Without a partner the ordinary registration is saved; with one, the partner's
        // registration with the chosen receivable and booking options.
        if (in.idAgen.isNull())
            return SavePendaftaran(tx, in);
        TAgenDaftarOptions options;
        options.rincianPiutang = m_daftar.rincianPiutang;
        options.buatBooking = m_daftar.buatBooking;
        return SaveAgenDaftar(tx, in, options);
    }

private:
    std::vector<TPendaftarFasilitas> facilities(TKxConnection &tx, const QString &sex)
    {
        // Facilities are cached per sex for own registrations, and under one empty key for a
        // partner's, whose facilities do not depend on sex.
        const QString key = m_options.idAgen.isNull() ? sex : QString();
        const auto it = m_fasilitas.find(key);
        if (it != m_fasilitas.end())
            return it->second;
        // A partner's registration gets every facility, whatever the sex.
        auto lines = m_options.idAgen.isNull() ? LoadPaketFasilitas(tx, m_daftar.idPaket, sex)
                                               : LoadPaketFasilitasMitra(tx, m_daftar.idPaket);
        m_fasilitas[key] = lines;
        return lines;
    }

    // A reference: the maker must not outlive the options it was built from.
    const TImportOptions &m_options;
    TImportDaftar m_daftar;
    TPaketPilihan m_paket;
    QDateTime m_tanggal;
    std::map<QString, std::vector<TPendaftarFasilitas>> m_fasilitas;
};

// An all-or-nothing import that met a refusal: the transaction is rolled
// back, the rows keep what the attempt found.
struct ImportAborted
{
    // Carries the rows as the attempt left them, including ids that the rollback undid.
    TImportResult result;
};

void writeRow(TKxConnection &tx, TImportRow &row, RegistrationMaker *registration)
{
    // Only new and updated pilgrims are saved; a skipped row keeps the stored id from the match, a
    // new row takes the id SavePeserta returns.
    if (row.status == TImportStatus::Baru || row.status == TImportStatus::Perbarui) {
        TPesertaInput in = row.peserta;
        in.img.reset();   // a stored photo stays as it is
        row.idPeserta = SavePeserta(tx, in);
    }
    // Without registration the passport is stored here; with it, input() hands the passport to the
    // registration.
    if (row.paspor && !registration)
        storePassport(tx, row.idPeserta.toLongLong(), *row.paspor);
    if (registration) {
        const TSavedPendaftaran saved = registration->save(tx, registration->input(tx, row));
        row.idPendaftaran = saved.id;
        row.nomorPendaftaran = saved.nomor;
    }
}

// A row the saving refused: what it wrote is rolled back to its savepoint.
void refuse(TImportRow &row, const QString &message)
{
    // A new pilgrim's id is cleared because its insert was rolled back; a matched pilgrim keeps
    // its stored id.
    if (row.status == TImportStatus::Baru)
        row.idPeserta = QVariant();
    row.issues.push_back({0, message, true});
    row.status = TImportStatus::Tolak;
    row.idPendaftaran = QVariant();
    row.nomorPendaftaran.clear();
}

// A row the saving refused in an attempt without savepoints.
struct RefusedWithoutSavepoint
{
};

// One attempt of the import inside its transaction.
TImportResult writeImport(TKxConnection &tx, const TImportSource &source, const TImportOptions &options, bool savepoints)
{
    // The preview is built again inside the transaction, so the statuses match the register the
    // writes will see.
    Preview preview = buildPreview(tx, source, options);
    TImportResult &result = preview.result;
    // In all-or-nothing mode a refusal found by the preview stops the run before anything is
    // written.
    if (options.allOrNothing && result.count(TImportStatus::Tolak) > 0)
        throw ImportAborted{result};
    std::optional<RegistrationMaker> registration;
    if (options.daftar)
        registration.emplace(tx, options);
    for (TImportRow &row : result.rows) {
        if (row.refused())
            continue;
        std::optional<TKxSavepoint> part;
        // With savepoints enabled, each row is written within its own savepoint, released once the
        // row is written.
        if (savepoints)
            part.emplace(tx);
        try {
            writeRow(tx, row, registration ? &*registration : nullptr);
            if (part)
                part->release();
        } catch (const EValidation &e) {
            refuse(row, e.message());
        } catch (const EDatabaseError &e) {
            // A conflict or a lost link ends the whole unit of work (it
            // runs again, or fails); anything else ends the row.
            if (e.isRetryable() || e.isConnectionLost())
                throw;
            const QString message = TKxDB::DataErrorMessage(e);
            refuse(row, message.isEmpty() ? e.message() : message);
        }
        // A refusal ends an all-or-nothing run; without savepoints the transaction cannot keep the
        // other rows, so the attempt is thrown away and started again with savepoints.
        if (row.refused() && options.allOrNothing)
            throw ImportAborted{result};
        if (row.refused() && !savepoints)
            throw RefusedWithoutSavepoint{};
    }
    // The mapping choices are saved in the same transaction, so they are stored only when the
    // import commits.
    SaveMappingChoices(tx, options.idAgen, MappingChoices(options.mapping, source.headings));
    result.committed = true;
    return result;
}

} // namespace

// ---------------------------------------------------------------- public

QString ImportStatusText(TImportStatus status)
{
    switch (status) {
    case TImportStatus::Baru: return QStringLiteral("Baru");
    case TImportStatus::Perbarui: return QStringLiteral("Diperbarui");
    case TImportStatus::Lewati: return QStringLiteral("Dilewati");
    case TImportStatus::Tolak: return QStringLiteral("Ditolak");
    }
    return QString();
}

QString TImportRow::alasan() const
{
    QStringList reasons;
    for (const TImportIssue &issue : issues)
        if (issue.error)
            reasons << (issue.column > 0 ? QStringLiteral("%1: %2").arg(ColumnLetters(issue.column), issue.message) : issue.message);
    return reasons.join(QStringLiteral("; "));
}

const TImportIssue *TImportRow::issueAt(int column) const
{
    // The first issue on the column is kept, unless a later one is an error and the kept one is
    // not, so an error shows before a note.
    const TImportIssue *found = nullptr;
    for (const TImportIssue &issue : issues)
        if (issue.column == column && (!found || (issue.error && !found->error)))
            found = &issue;
    return found;
}

int TImportResult::count(TImportStatus status) const
{
    return int(std::count_if(rows.begin(), rows.end(), [status](const TImportRow &r) { return r.status == status; }));
}

TImportSource ReadImportSource(const QString &path, const QString &sheetName)
{
    TImportSource source;
    source.path = path;
    source.sheets = SheetFile::sheets(path);
    // An empty sheet name picks the file's default sheet.
    source.sheet = SheetFile::read(path, sheetName.isEmpty() ? SheetFile::defaultSheet(source.sheets) : sheetName);
    source.headerRow = FindHeaderRow(source.sheet);
    // A heading row of 0 means none was found.
    if (source.headerRow == 0)
        throw EValidation(QStringLiteral("Baris judul kolom tidak ditemukan di lembar kerja \"%1\": beri judul seperti "
                                         "Nama, NIK, Tgl Lahir, L/P di atas data (di salah satu dari 30 baris pertama)")
                              .arg(source.sheet.name));
    source.headings = HeadingsOf(source.sheet, source.headerRow);
    // Every sheet row below the heading row counts toward the limit, and the limit is checked
    // before any mapping is made.
    const auto dataRows = std::count_if(source.sheet.rows.begin(), source.sheet.rows.end(),
                                        [&](const TSheetRow &r) { return r.number > source.headerRow; });
    if (dataRows > MaxImportRows)
        throw EValidation(QStringLiteral("Lembar kerja \"%1\" berisi %2 baris; paling banyak %3 baris dapat diimpor sekaligus. "
                                         "Bagi lembar kerjanya menjadi beberapa berkas.")
                              .arg(source.sheet.name)
                              .arg(dataRows)
                              .arg(MaxImportRows));
    return source;
}

TImportMapping InitialMapping(TKxConnection &connection, const TImportSource &source, const QVariant &idAgen,
                              const std::map<QString, QString> &choices)
{
    // Three layers, each overriding the one before: a guess from the headings, the choices saved
    // for this partner, then the caller's choices.
    TImportMapping mapping = AutoMapping(source.headings);
    mapping = ApplyMappingChoices(mapping, source.headings, LoadMappingChoices(connection, idAgen));
    return ApplyMappingChoices(mapping, source.headings, choices);
}

TImportResult PreviewImport(TKxConnection &connection, const TImportSource &source, const TImportOptions &options)
{
    // A preview needs the view right; RunImport needs the insert right.
    RequireRight(miImporPeserta, rmView);
    return buildPreview(connection, source, options).result;
}

TImportResult RunImport(TKxConnection &connection, const TImportSource &source, const TImportOptions &options)
{
    RequireRight(miImporPeserta, rmInsert);
    // The preview has found nearly every refusal, so the rows are first
    // written without a savepoint each (a round trip fewer per row). A row
    // that the saving refuses after all ends that attempt; the import then
    // runs again with each row in its own savepoint, where the refusal
    // rolls back that row alone. All or nothing needs no savepoints.
    bool savepoints = false;
    // At most two attempts: RefusedWithoutSavepoint is thrown only while savepoints is false, and
    // any other exception leaves the loop.
    for (;;) {
        try {
            return connection.inTransaction([&](TKxConnection &tx) { return writeImport(tx, source, options, savepoints); });
        } catch (const RefusedWithoutSavepoint &) {
            savepoints = true;
        } catch (ImportAborted &aborted) {
            // Nothing was stored: the ids the attempt gave are not the register's.
            for (TImportRow &row : aborted.result.rows) {
                // Ids from the rolled-back attempt are cleared; matched pilgrims keep their stored
                // ids.
                if (row.status == TImportStatus::Baru)
                    row.idPeserta = QVariant();
                row.idPendaftaran = QVariant();
                row.nomorPendaftaran.clear();
            }
            aborted.result.committed = false;
            // committed false and aborted true make ImportSummaryText add why nothing was stored.
            aborted.result.aborted = true;
            return aborted.result;
        }
    }
}
