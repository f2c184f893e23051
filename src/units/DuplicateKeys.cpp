/*
 * Turns a server duplicate-key error into an Indonesian message that names the field and the
 * value. DuplicateKeyMessage reads the value and key from the server text. It takes the table from
 * the key's own prefix or, failing that, from the failed statement through tableOf. It then uses
 * the first matching entry of Captions. Table-specific entries come before the entries with an
 * empty table, so a table's own caption wins over the generic one.
 */
#include "units/DuplicateKeys.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// A caption that ends in "sudah ada" is returned as the whole message; any other caption gets the
// duplicate value after it.
struct KeyCaption
{
    const char *table;   // empty: any table
    const char *key;
    const char *caption; // the field, or a whole message (a key of several columns)
};

// The unique keys a user can run into, by table and key name.
const KeyCaption Captions[] = {
    {"matauang", "PRIMARY", "Kode Mata Uang"},
    {"matauang", "kodeuang", "Kode Mata Uang"},
    {"setting", "PRIMARY", "Nama setting"},
    {"userlevel", "nama", "Nama Level Akses"},
    {"karyawan", "kode", "Kode Karyawan"},
    {"user", "uname", "Username"},
    {"kota", "nama", "Nama Kota"},
    {"kotatujuan", "nama", "Nama Kota Tujuan"},
    {"pekerjaan", "nama", "Nama Pekerjaan"},
    {"bank", "nama", "Nama Bank"},
    {"syarat", "nama", "Nama Syarat"},
    {"barang", "nama", "Nama Barang"},
    {"hotel", "nama", "Nama Hotel"},
    {"instansi", "nama", "Nama Instansi"},
    {"jenismanifest", "nama", "Nama Jenis Manifest"},
    {"kolommanifest", "judul", "Judul Kolom"},
    {"peserta", "noktp", "No KTP"},
    {"pesertaonline", "noktp", "No KTP"},
    {"jnspaket", "nama", "Nama Jenis Paket"},
    {"tipekamar", "nama", "Nama Tipe Kamar"},
    {"pakettravel", "nama", "Nama Paket"},
    {"biayalain", "nama", "Nama Biaya"},
    {"agen", "kode", "Kode Mitra"},
    {"jnsagen", "nama", "Nama Jenis Mitra"},
    {"maskapai", "nama", "Nama Maskapai"},
    {"propinsi", "nama", "Nama Propinsi"},
    {"paspor", "pesertatanggal", "Paspor peserta ini dengan tanggal yang sama sudah ada"},
    {"visa", "pesertatanggal", "Visa peserta ini dengan tanggal yang sama sudah ada"},
    {"asuransi", "pesertatanggal", "Asuransi peserta ini dengan tanggal yang sama sudah ada"},
    {"penyimpan", "penyimpan", "Penyimpan dengan jenis, mata uang, bank dan karyawan yang sama sudah ada"},
    {"manifest", "paketjenis", "Manifest jenis ini untuk paket ini sudah ada"},
    {"pendaftarrekom", "nomor_rekom", "Nomor Surat Rekomendasi"},
    {"", "nomor", "Nomor"},
    {"", "nomornota", "Nomor Nota"},
    {"", "kode", "Kode"},
    {"", "nama", "Nama"},
    {"", "noktp", "No KTP"},
    {"", "uname", "Username"},
};

// Takes the table an INSERT, REPLACE or UPDATE writes into, lowercased, with or without
// backquotes. Any other statement gives an empty name, which only the empty-table entries can then
// match.
QString tableOf(const QString &statement)
{
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:insert(?:\\s+ignore)?(?:\\s+into)?|replace(?:\\s+into)?|update(?:\\s+ignore)?)\\s+`?(\\w+)`?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(statement);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

QString DuplicateKeyMessage(const QString &serverMessage, const QString &statement)
{
    // MariaDB: "Duplicate entry 'USD' for key 'PRIMARY'"; MySQL 8 adds the
    // table to the key: 'matauang.PRIMARY'. A value of a key of several
    // columns comes joined by "-".
    static const QRegularExpression duplicate(QStringLiteral("Duplicate entry '(.*)' for key '([^']*)'"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = duplicate.match(serverMessage);
    // Text that is not a duplicate-entry error gets a generic message.
    if (!m.hasMatch())
        return QStringLiteral("Data yang sama sudah ada");
    const QString value = m.captured(1);
    QString key = m.captured(2);
    QString table = tableOf(statement);
    // A key qualified by its table, as MySQL 8 reports it, overrides the statement's table:
    // 'matauang.PRIMARY' gives table matauang and key PRIMARY.
    if (const int dot = key.lastIndexOf(QLatin1Char('.')); dot >= 0) {
        table = key.left(dot).toLower();
        key = key.mid(dot + 1);
    }
    const char *caption = nullptr;
    for (const KeyCaption &entry : Captions) {
        // Keys match in any case. The table must equal the entry's table exactly, which works
        // because both sources lowercase it.
        if (key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) != 0)
            continue;
        if (*entry.table && table != QLatin1String(entry.table))
            continue;
        caption = entry.caption;
        break;
    }
    // An unknown key gives the value and the key name, with PRIMARY shown as "kunci utama": key
    // ux_a with value 7 gives "Data 7 sudah ada (ux_a)".
    if (!caption)
        return QStringLiteral("Data %1 sudah ada (%2)").arg(value, key.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0
                                                                        ? QStringLiteral("kunci utama")
                                                                        : key);
    const QString text = QString::fromUtf8(caption);
    // Whole-message captions go out without the value; otherwise USD on matauang.PRIMARY gives
    // "Kode Mata Uang USD sudah ada".
    if (text.endsWith(QLatin1String("sudah ada")))
        return text;
    return QStringLiteral("%1 %2 sudah ada").arg(text, value);
}
