/*
 * Builds the fixed table of import fields once and matches sheet headings against it: a heading is
 * normalised and looked up among each field's normalised synonyms. FindHeaderRow uses that match
 * to find the heading row, HeadingsOf reads that row by column, and AutoMapping turns the headings
 * into a column-to-field map. ApplyMappingChoices then lays remembered or typed choices over that
 * map. MappingChoices goes the other way, from a map to heading-keyed choices for storing.
 */
#include "imports/ImportColumns.h"

#include "units/KxErrors.h"

#include <QRegularExpression>

namespace {

// Synonyms are passed through NormalizedHeading so they compare equal to normalised headings; "no
// identitas / ktp", for instance, is stored as "no identitas/ktp".
std::vector<TImportField> buildFields()
{
    auto f = [](const char *key, const char *caption, TImportKind kind, int maxLength, std::initializer_list<const char *> synonyms) {
        TImportField field{QString::fromUtf8(key), QString::fromUtf8(caption), kind, maxLength, {}};
        for (const char *s : synonyms)
            field.synonyms << NormalizedHeading(QString::fromUtf8(s));
        return field;
    };
    using K = TImportKind;
    // Order matters: FieldOfHeading returns the first field whose synonyms hold the heading, so an
    // earlier field wins any synonym two fields share.
    return {
        f("nama", "Nama", K::Text, 60,
          {"nama", "nama lengkap", "nama jamaah", "nama jemaah", "nama peserta", "nama sesuai ktp", "name", "full name"}),
        f("noktp", "NIK", K::Identity, 20,
          {"nik", "no nik", "no ktp", "nomor ktp", "ktp", "no identitas", "nomor identitas", "noktp", "noidentitas",
           "nomor induk kependudukan", "no induk kependudukan", "no identitas / ktp"}),
        f("tptlahir", "Tempat Lahir", K::City, 0,
          {"tempat lahir", "tmp lahir", "tpt lahir", "kota lahir", "tempatlahir", "tptlahir", "place of birth"}),
        f("tgllahir", "Tgl Lahir", K::Date, 0,
          {"tgl lahir", "tanggal lahir", "tgllahir", "tanggallahir", "birth date", "date of birth", "dob"}),
        f("jnskelamin", "Jenis Kelamin", K::Sex, 0,
          {"l/p", "lp", "jenis kelamin", "jnskelamin", "kelamin", "jk", "gender", "sex", "sebutan"}),
        f("alamat", "Alamat", K::Text, 150, {"alamat", "alamat lengkap", "alamat rumah", "address"}),
        f("kota", "Kota", K::City, 0,
          {"kota", "kabupaten", "kota/kabupaten", "kabupaten/kota", "kab/kota", "kota kabupaten", "namakota"}),
        f("hp", "No HP", K::Phone, 15,
          {"no hp", "hp", "handphone", "no handphone", "nomor hp", "nohp", "no wa", "wa", "whatsapp", "no whatsapp",
           "ponsel", "no ponsel", "mobile"}),
        f("telp", "Telp", K::Phone, 15,
          {"telp", "telepon", "telpon", "no telp", "no telepon", "nomor telepon", "telp rumah", "telepon rumah", "notelp",
           "phone"}),
        f("namaayah", "Nama Ayah", K::Text, 60, {"nama ayah", "ayah", "nama bapak", "namaayah", "nama ayah kandung"}),
        f("namaibu", "Nama Ibu", K::Text, 60, {"nama ibu", "ibu", "nama ibu kandung", "namaibu"}),
        f("agama", "Agama", K::Text, 20, {"agama", "religion"}),
        f("statusnikah", "Status Nikah", K::Choice, 0,
          {"status nikah", "status pernikahan", "status perkawinan", "statusnikah", "statuspernikahan",
           "status kawin"}),
        f("pendidikan", "Pendidikan", K::Choice, 0, {"pendidikan", "pendidikan terakhir", "education"}),
        f("pekerjaan", "Pekerjaan", K::Text, 40, {"pekerjaan", "profesi", "occupation"}),
        f("goldarah", "Gol Darah", K::Choice, 0, {"gol darah", "golongan darah", "goldarah", "blood type"}),
        f("kewarganegaraan", "Kewarganegaraan", K::Choice, 0,
          {"kewarganegaraan", "warga negara", "wn", "nationality"}),
        f("nobpjs", "No BPJS", K::Text, 100, {"no bpjs", "bpjs", "nobpjs", "nomor bpjs"}),
        f("paspor.nomor", "No Paspor", K::Text, 20,
          {"no paspor", "nomor paspor", "paspor", "nopaspor", "no passport", "passport no", "passport", "passport number"}),
        f("paspor.nama", "Nama Paspor", K::Text, 60, {"nama paspor", "nama di paspor", "namapaspor", "name in passport"}),
        f("paspor.tanggal", "Tgl Paspor", K::Date, 0,
          {"tgl paspor", "tanggal paspor", "tgl terbit", "tanggal terbit", "tgl terbit paspor", "tgl dikeluarkan",
           "tanggal dikeluarkan", "tgldikeluarkan", "date of issue", "issued"}),
        f("paspor.tglberlaku", "Berlaku", K::Date, 0,
          {"berlaku", "berlaku sampai", "berlaku hingga", "masa berlaku", "tgl berlaku", "tanggal berlaku", "tglberlaku",
           "tgl habis", "habis berlaku", "expired", "expiry", "date of expiry"}),
        f("paspor.kota", "Kantor Imigrasi", K::City, 0,
          {"kantor imigrasi", "imigrasi", "kanim", "kotapaspor", "kota paspor", "tempat dikeluarkan", "dikeluarkan di",
           "place of issue", "issuing office"}),
    };
}

} // namespace

const std::vector<TImportField> &ImportFields()
{
    // A function-local static is built on first use only, so the pointers FindImportField returns
    // stay valid for the rest of the program.
    static const std::vector<TImportField> fields = buildFields();
    return fields;
}

const TImportField *FindImportField(const QString &key)
{
    for (const TImportField &field : ImportFields())
        if (field.key == key)
            return &field;
    return nullptr;
}

QString NormalizedHeading(const QString &heading)
{
    // Traced: "No. KTP (16 digit)*" lowers to "no. ktp (16 digit)*", loses the parenthesis to "no.
    // ktp *", turns punctuation to spaces as "no  ktp  ", collapses to "no ktp " and trims to "no
    // ktp".
    static const QRegularExpression parenthesised(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression punctuation(QStringLiteral("[._:*#\\-]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = heading.toLower();
    text.remove(parenthesised);
    text.replace(punctuation, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    text = text.trimmed();
    // "kab / kota" and "kab/kota" alike.
    text.replace(QStringLiteral(" / "), QStringLiteral("/"));
    return text;
}

QString FieldOfHeading(const QString &heading)
{
    const QString normalized = NormalizedHeading(heading);
    // A blank or all-punctuation heading never names a field.
    if (normalized.isEmpty())
        return QString();
    for (const TImportField &field : ImportFields())
        if (field.synonyms.contains(normalized))
            return field.key;
    return QString();
}

int FindHeaderRow(const TSheet &sheet)
{
    for (const TSheetRow &row : sheet.rows) {
        // The scan stops at the first row numbered above 30, so only the top rows can be the
        // heading row.
        if (row.number > 30)
            break;
        int known = 0;
        for (const TSheetCell &cell : row.cells)
            if (cell.value.typeId() == QMetaType::QString && !FieldOfHeading(cell.value.toString()).isEmpty())
                ++known;
        if (known >= 2)
            return row.number;
    }
    return 0;
}

std::vector<QString> HeadingsOf(const TSheet &sheet, int headerRow)
{
    // Indexed by the 1-based column, so slot 0 and any column the heading row lacks stay empty
    // strings.
    std::vector<QString> headings(std::size_t(sheet.columnCount + 1));
    for (const TSheetRow &row : sheet.rows) {
        if (row.number != headerRow)
            continue;
        for (int c = 1; c <= int(row.cells.size()) && c <= sheet.columnCount; ++c)
            headings[std::size_t(c)] = row.cell(c).text().simplified();
    }
    return headings;
}

// The first column naming a field takes it: "HP" in C and "No WA" in F both name hp, so C maps to
// hp and F is left unread.
TImportMapping AutoMapping(const std::vector<QString> &headings)
{
    TImportMapping mapping;
    QStringList taken;
    for (int c = 1; c < int(headings.size()); ++c) {
        const QString key = FieldOfHeading(headings[std::size_t(c)]);
        if (key.isEmpty() || taken.contains(key))
            continue;
        taken << key;
        mapping[c] = key;
    }
    return mapping;
}

TImportMapping ApplyMappingChoices(TImportMapping mapping, const std::vector<QString> &headings,
                                   const std::map<QString, QString> &choices)
{
    for (const auto &[name, key] : choices) {
        // An unknown target fails the whole call, even when its name matches no column of this
        // sheet; an empty key means "leave the column out".
        if (!key.isEmpty() && !FindImportField(key))
            throw EValidation(QStringLiteral("Kolom tujuan \"%1\" tidak dikenal").arg(key));
        // Column letters first ("C"), then a heading of the sheet.
        int column = 0;
        const QString letters = name.trimmed().toUpper();
        // Letters count only if they round-trip through ColumnFromLetters and ColumnLetters and
        // lie within the sheet's headings. A short heading that also reads as valid letters is
        // taken as that column.
        if (!letters.isEmpty() && letters.size() <= 3 && ColumnFromLetters(letters) > 0
            && ColumnLetters(ColumnFromLetters(letters)) == letters && ColumnFromLetters(letters) < int(headings.size()))
            column = ColumnFromLetters(letters);
        // The heading match stops at the first column whose normalised heading equals the
        // normalised name.
        for (int c = 1; column == 0 && c < int(headings.size()); ++c)
            if (!headings[std::size_t(c)].isEmpty() && NormalizedHeading(headings[std::size_t(c)]) == NormalizedHeading(name))
                column = c;
        if (column == 0)
            continue;
        // A field goes to one column: the chosen one takes it from another.
        if (!key.isEmpty())
            for (auto it = mapping.begin(); it != mapping.end();)
                it = (it->second == key && it->first != column) ? mapping.erase(it) : std::next(it);
        // Removing the column from the map is what keeps it from being read.
        if (key.isEmpty())
            mapping.erase(column);
        else
            mapping[column] = key;
    }
    return mapping;
}

std::map<QString, QString> MappingChoices(const TImportMapping &mapping, const std::vector<QString> &headings)
{
    std::map<QString, QString> choices;
    // Only headed columns are recorded, so a mapped column with a blank heading is not remembered.
    // Two columns with the same heading leave the later column's choice.
    for (int c = 1; c < int(headings.size()); ++c) {
        const QString heading = headings[std::size_t(c)];
        if (heading.isEmpty())
            continue;
        const auto it = mapping.find(c);
        choices[heading] = it == mapping.end() ? QString() : it->second;
    }
    return choices;
}
