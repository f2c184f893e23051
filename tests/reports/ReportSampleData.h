/*
 * Builds report inputs for template tests from a JSON sample. read loads the file, and table turns
 * each dataset's column pairs and rows into a ReportMemoryTable, with cell converting every JSON
 * value by its column kind. apply then hands the tables and variables to a TKxReport.
 */
#pragma once

// Sample data for rendering templates in tests: a JSON file per template
// with its datasets (columns with their kinds, then rows) and variables.
// A blob cell "@logo" becomes a small generated company logo.

#include "reports/ReportMemoryTable.h"
#include "reports/TKxReport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

namespace ReportSampleData {

inline QByteArray logo()
{
    // Draws a 240-pixel square on a transparent background: a ringed disc, a crescent cut from one
    // circle by another, a small disc and the letters JW.
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x0f, 0x5c, 0x4d));
    p.setPen(QPen(QColor(0xb8, 0x86, 0x0b), 10));
    p.drawEllipse(QRectF(10, 10, 220, 220));
    // A crescent and a star: the agency's mark.
    QPainterPath crescent;
    crescent.addEllipse(QRectF(55, 50, 120, 120));
    QPainterPath cut;
    cut.addEllipse(QRectF(85, 40, 115, 115));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xe3, 0xb0));
    p.drawPath(crescent.subtracted(cut));
    p.drawEllipse(QRectF(150, 95, 26, 26));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xf4, 0xe3, 0xb0));
    p.drawText(QRectF(10, 168, 220, 44), Qt::AlignCenter, QStringLiteral("JW"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded as PNG into memory, so the bytes can go straight into a blob cell.
    image.save(&buffer, "PNG");
    return bytes;
}

inline ReportFieldType typeOf(const QString &name)
{
    // Unknown kind names fall back to Text, the same as "text".
    static const std::pair<const char *, ReportFieldType> types[] = {
        {"int", ReportFieldType::Integer},   {"decimal", ReportFieldType::Decimal}, {"float", ReportFieldType::Float},
        {"bool", ReportFieldType::Boolean},  {"date", ReportFieldType::Date},       {"datetime", ReportFieldType::DateTime},
        {"blob", ReportFieldType::Blob},     {"text", ReportFieldType::Text}};
    for (const auto &[n, t] : types) {
        if (name == QLatin1String(n))
            return t;
    }
    return ReportFieldType::Text;
}

inline QVariant cell(const QJsonValue &v, ReportFieldType type)
{
    // A JSON null becomes an invalid QVariant whatever the column kind, so any column can hold an
    // empty cell.
    if (v.isNull())
        return {};
    switch (type) {
    // Integers arrive as JSON doubles and are truncated to qint64, so 3.9 becomes 3.
    case ReportFieldType::Integer: return QVariant::fromValue(qint64(v.toDouble()));
    // Strings keep their exact digits; numbers are formatted with four decimals first, so 12.5 is
    // read as "12.5000".
    case ReportFieldType::Decimal: return QVariant::fromValue(Decimal::fromText(v.isString() ? v.toString() : QString::number(v.toDouble(), 'f', 4)));
    case ReportFieldType::Float: return v.toDouble();
    case ReportFieldType::Boolean: return v.toBool();
    case ReportFieldType::Date: return QDate::fromString(v.toString(), Qt::ISODate);
    // Only this exact format parses; an ISO string with a T between date and time gives an invalid
    // QDateTime.
    case ReportFieldType::DateTime: return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Any other blob string is stored as its UTF-8 bytes.
    case ReportFieldType::Blob: return v.toString() == QLatin1String("@logo") ? logo() : v.toString().toUtf8();
    default: return v.toString();
    }
}

inline std::shared_ptr<ReportMemoryTable> table(const QJsonObject &o)
{
    auto t = std::make_shared<ReportMemoryTable>();
    std::vector<ReportFieldType> types;
    // Each column is a [name, kind] pair; the kinds are kept in order to convert the row cells.
    for (const QJsonValue &c : o.value(QStringLiteral("columns")).toArray()) {
        const QJsonArray pair = c.toArray();
        types.push_back(typeOf(pair.at(1).toString()));
        t->addColumn(pair.at(0).toString(), types.back());
    }
    for (const QJsonValue &r : o.value(QStringLiteral("rows")).toArray()) {
        QVariantList row;
        const QJsonArray cells = r.toArray();
        // Cells beyond the column count are dropped, and a short row is added as it is, with fewer
        // values than columns.
        for (int i = 0; i < cells.size() && i < int(types.size()); ++i)
            row << cell(cells.at(i), types[std::size_t(i)]);
        t->addRow(row);
    }
    return t;
}

inline QJsonObject read(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty object, and so does text whose top level is not
    // a JSON object.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Gives the report the sample's datasets: "main" names the one under the
// report's alias; the others (and the shared company sample) are extra.
inline void apply(TKxReport &report, const QJsonObject &sample, const QJsonObject &company)
{
    const QJsonObject sets = sample.value(QStringLiteral("datasets")).toObject();
    // Without a "main" key, the main dataset is taken to be "Nota".
    const QString main = sample.value(QStringLiteral("main")).toString(QStringLiteral("Nota"));
    report.Alias = main;
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        if (it.key() == main)
            report.SetDataSource(table(it.value().toObject()));
        else
            report.AddDataSource(table(it.value().toObject()), it.key());
    }
    // The shared company sample is added only when the sample does not bring its own Company
    // dataset.
    if (!sets.contains(QStringLiteral("Company")))
        report.AddDataSource(table(company), QStringLiteral("Company"));
    QStringList names;
    QVariantList values;
    const QJsonObject vars = sample.value(QStringLiteral("variables")).toObject();
    // Names and values are collected in step, in the object's key order, so each name stays at its
    // value's position.
    for (auto it = vars.begin(); it != vars.end(); ++it) {
        names << it.key();
        values << it.value().toVariant();
    }
    report.SetVariables(names, values);
}

} // namespace ReportSampleData
