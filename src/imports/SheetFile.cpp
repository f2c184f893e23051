/*
 * Opens a spreadsheet file for the import. The extension picks the format, the file's first bytes
 * must agree with it, and that format's reader turns the file into sheets. Both sheets and read
 * run formatOf and checkContent before any reader, so a misnamed file is refused with a message
 * saying what it really holds. The .xlsx and .csv readers get the bytes loaded through readAll,
 * under the size limit; the .xls reader is given the path. Every refusal is an EValidation whose
 * text is meant for the user.
 */
#include "imports/SheetFile.h"

#include "imports/CsvReader.h"
#include "imports/XlsReader.h"
#include "imports/XlsxReader.h"
#include "units/KxErrors.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class Content { Zip, Compound, Text };

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QByteArray readAll(const QString &path, const TSheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EValidation(QStringLiteral("Berkas %1 tidak bisa dibuka: %2").arg(path, file.errorString()));
    // The size is checked before anything is read. The message shows the limit in decimal
    // megabytes: a limit of 20000000 bytes shows as 20 MB.
    if (file.size() > limits.fileBytes)
        throw EValidation(QStringLiteral("Berkas %1 terlalu besar (lebih dari %2 MB)")
                              .arg(fileNameOf(path))
                              .arg(limits.fileBytes / 1000 / 1000));
    return file.readAll();
}

Content contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EValidation(QStringLiteral("Berkas %1 tidak bisa dibuka: %2").arg(path, file.errorString()));
    // A file shorter than eight bytes, or an empty one, matches neither signature and falls
    // through to Text.
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Content::Zip;
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return Content::Compound;
    return Content::Text;
}

// The extension and the content must agree.
void checkContent(const QString &path, SheetFile::Format format)
{
    const Content content = contentOf(path);
    const QString name = fileNameOf(path);
    auto refuse = [&](const QString &what, const QString &want) {
        throw EValidation(QStringLiteral("Berkas %1 bukan %2 seperti namanya: isinya %3. "
                                         "Buka di Excel lalu simpan ulang sebagai .xlsx, .xls atau .csv.")
                              .arg(name, want, what));
    };
    const QString zip = QStringLiteral("arsip zip (buku kerja .xlsx atau berkas lain)");
    const QString compound = QStringLiteral("berkas Office lama (.xls atau .doc)");
    const QString text = QStringLiteral("teks biasa atau halaman web");
    // Each format refuses the two contents that are not its own and names the one it found; for a
    // CSV, plain text or a web page passes this check.
    switch (format) {
    case SheetFile::Xlsx:
        if (content == Content::Compound)
            refuse(compound, QStringLiteral("buku kerja .xlsx"));
        if (content == Content::Text)
            refuse(text, QStringLiteral("buku kerja .xlsx"));
        break;
    case SheetFile::Xls:
        if (content == Content::Zip)
            refuse(zip, QStringLiteral("buku kerja .xls"));
        if (content == Content::Text)
            refuse(text, QStringLiteral("buku kerja .xls"));
        break;
    case SheetFile::Csv:
        if (content == Content::Zip)
            refuse(zip, QStringLiteral("teks CSV"));
        if (content == Content::Compound)
            refuse(compound, QStringLiteral("teks CSV"));
        break;
    }
}

} // namespace

SheetFile::Format SheetFile::formatOf(const QString &path)
{
    // The suffix is lowercased, so "DATA.XLSX" is accepted. Any other suffix is refused before the
    // file is opened.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return Xlsx;
    if (suffix == QLatin1String("xls"))
        return Xls;
    if (suffix == QLatin1String("csv"))
        return Csv;
    throw EValidation(QStringLiteral("Jenis berkas %1 tidak dikenal: pilih berkas .xlsx, .xls atau .csv").arg(fileNameOf(path)));
}

std::vector<TSheetInfo> SheetFile::sheets(const QString &path, const TSheetLimits &limits)
{
    const Format format = formatOf(path);
    checkContent(path, format);
    switch (format) {
    case Xlsx:
        return XlsxReader::sheets(readAll(path, limits), path, limits);
    case Xls:
        return XlsReader::sheets(path, limits);
    case Csv:
        break;
    }
    // A CSV holds one visible sheet, named after the file without its last suffix:
    // "peserta.final.csv" gives "peserta.final".
    return {{QFileInfo(path).completeBaseName(), false}};
}

QString SheetFile::defaultSheet(const std::vector<TSheetInfo> &sheets)
{
    for (const TSheetInfo &s : sheets)
        if (!s.hidden)
            return s.name;
    // An empty name when every sheet is hidden or the list is empty.
    return QString();
}

TSheet SheetFile::read(const QString &path, const QString &sheetName, const TSheetLimits &limits)
{
    const Format format = formatOf(path);
    checkContent(path, format);
    TSheet sheet;
    switch (format) {
    case Xlsx:
        sheet = XlsxReader::read(readAll(path, limits), path, sheetName, limits);
        break;
    case Xls:
        sheet = XlsReader::read(path, sheetName, limits);
        break;
    case Csv:
        sheet = CsvReader::read(readAll(path, limits), path, limits);
        break;
    }
    // A sheet in which every cell is empty is refused here, after reading, so no caller of read
    // gets an empty sheet.
    if (sheet.isEmpty())
        throw EValidation(QStringLiteral("Lembar kerja \"%1\" di berkas %2 kosong").arg(sheet.name, fileNameOf(path)));
    return sheet;
}
