/*
 * Keeps named text styles in a hash keyed by the lowercased name, so lookups ignore case and a
 * later style of the same name replaces an earlier one. read walks an XML text and turns each
 * <style> element, at any depth, into a style through styleFrom, adding them in document order;
 * readFile reads a file as UTF-8 and hands it to read.
 */
#include "reports/ReportStyleSheet.h"

#include "units/KxErrors.h"

#include <QFile>
#include <QXmlStreamReader>

void ReportStyleSheet::add(const ReportTextStyle &style)
{
    // QHash::insert replaces an existing key: adding "Judul" and then "JUDUL" keeps only the
    // second, stored under "judul".
    m_styles.insert(style.name.toLower(), style);
}

void ReportStyleSheet::add(const std::vector<ReportTextStyle> &styles)
{
    for (const ReportTextStyle &s : styles)
        add(s);
}

const ReportTextStyle *ReportStyleSheet::find(const QString &name) const
{
    const auto it = m_styles.constFind(name.toLower());
    // The pointer points into the hash, so it should not be kept across a later add, which may
    // rehash.
    return it == m_styles.constEnd() ? nullptr : &it.value();
}

ReportTextStyle ReportStyleSheet::styleFrom(const ReportAttributes &attributes)
{
    ReportTextStyle style;
    style.name = ReportAttribute(attributes, QStringLiteral("name"));
    style.apply(attributes);
    return style;
}

ReportStyleSheet ReportStyleSheet::readFile(const QString &path)
{
    QFile file(path);
    // A missing file is not an error: it gives an empty sheet.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw EProgramError(QStringLiteral("File gaya laporan tidak bisa dibuka: %1").arg(path));
    return read(QString::fromUtf8(file.readAll()));
}

ReportStyleSheet ReportStyleSheet::read(const QString &xml)
{
    ReportStyleSheet sheet;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Only start elements named "style" are read; other elements are stepped over, but the
        // stream still walks through their contents.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("style"))
            continue;
        ReportAttributes attributes;
        for (const QXmlStreamAttribute &a : reader.attributes())
            attributes.append({a.name().toString(), a.value().toString()});
        sheet.add(styleFrom(attributes));
    }
    // A parse error throws, so styles read before it are lost with the sheet.
    if (reader.hasError()) {
        throw EProgramError(QStringLiteral("File gaya laporan rusak (baris %1): %2")
                                .arg(reader.lineNumber())
                                .arg(reader.errorString()));
    }
    return sheet;
}
