#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>
#include <utility>

using ReportAttributes = QVector<std::pair<QString, QString>>;

// How a text object looks: font, colours, alignment, borders. Named
// styles come from the style file ("style.fs3") or the template; an
// object takes its named style and then its own attributes over it.
struct ReportTextStyle
{
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };

    QString name;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor fill;            // invalid: transparent
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int borders = 0;        // Side flags
    double borderWidth = 0.2; // mm
    QColor borderColor = Qt::black;
    double padding = 0.6;   // mm between border and text
    double lineSpacing = 1.0; // factor of the font's line height

    // Applies the style attributes among these (font, size, bold, align,
    // border...) and ignores the others.
    void apply(const ReportAttributes &attributes);
    // The attributes that differ from a default style.
    ReportAttributes toAttributes() const;
    QFont font() const;

    static bool isStyleAttribute(const QString &name);
};

QString ReportAttribute(const ReportAttributes &attributes, const QString &name,
                        const QString &fallback = QString());
