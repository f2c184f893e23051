/*
 * Converts text styles between a template's string attribute pairs and ReportTextStyle fields, and
 * builds the QFont used to measure and draw. apply() reads values leniently through small parsers
 * that map unknown words to defaults. toAttributes() writes back only what differs from a
 * default-constructed style, using words those parsers accept. styleAttributeNames() lists the
 * keys apply() understands, so callers can separate style keys from an object's other attributes.
 */
#include "reports/ReportTextStyle.h"

#include <QStringList>

namespace {

bool isStyleFlagSet(const QString &text)
{
    // Accepts true, 1 and ya after trimming, in any case. Every other value, including an empty
    // one, is false.
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("ya");
}

Qt::Alignment horizontal(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("center") || t == QLatin1String("centre"))
        return Qt::AlignHCenter;
    if (t == QLatin1String("right"))
        return Qt::AlignRight;
    if (t == QLatin1String("justify"))
        return Qt::AlignJustify;
    // Any unrecognised word, including an empty one, falls back to left.
    return Qt::AlignLeft;
}

Qt::Alignment vertical(const QString &text)
{
    const QString t = text.trimmed().toLower();
    // center is accepted here as well as horizontally, so the same word works on both axes.
    if (t == QLatin1String("middle") || t == QLatin1String("center"))
        return Qt::AlignVCenter;
    if (t == QLatin1String("bottom"))
        return Qt::AlignBottom;
    // Unrecognised words fall back to top.
    return Qt::AlignTop;
}

int sides(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("all"))
        return ReportTextStyle::AllSides;
    if (t.isEmpty() || t == QLatin1String("none"))
        return 0;
    // Other values are read letter by letter in any order, ignoring letters other than l, t, r and
    // b; "lr" gives Left | Right = 5.
    int result = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char('l')) result |= ReportTextStyle::Left;
        if (c == QLatin1Char('t')) result |= ReportTextStyle::Top;
        if (c == QLatin1Char('r')) result |= ReportTextStyle::Right;
        if (c == QLatin1Char('b')) result |= ReportTextStyle::Bottom;
    }
    return result;
}

QString sidesText(int value)
{
    // Uses the same letters sides() reads: 15 becomes all, and 0 an empty string.
    if (value == ReportTextStyle::AllSides)
        return QStringLiteral("all");
    QString t;
    if (value & ReportTextStyle::Left) t += QLatin1Char('l');
    if (value & ReportTextStyle::Top) t += QLatin1Char('t');
    if (value & ReportTextStyle::Right) t += QLatin1Char('r');
    if (value & ReportTextStyle::Bottom) t += QLatin1Char('b');
    return t;
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

const QStringList &styleAttributeNames()
{
    // Built once on first use; isStyleAttribute matches against it exactly and case-sensitively.
    static const QStringList names{
        QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("bold"),
        QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("color"),
        QStringLiteral("fill"), QStringLiteral("align"), QStringLiteral("valign"),
        QStringLiteral("border"), QStringLiteral("border-width"), QStringLiteral("border-color"),
        QStringLiteral("padding"), QStringLiteral("line-spacing")};
    return names;
}

} // namespace

bool ReportTextStyle::isStyleAttribute(const QString &name)
{
    return styleAttributeNames().contains(name);
}

void ReportTextStyle::apply(const ReportAttributes &attributes)
{
    // Pairs apply in order, so a later duplicate key overrides an earlier one. align and valign
    // each replace only their own axis and keep the other, and fill "none" gives an invalid
    // colour, which means transparent.
    for (const auto &[key, value] : attributes) {
        if (key == QLatin1String("font")) fontFamily = value;
        else if (key == QLatin1String("size")) fontSize = value.toDouble();
        else if (key == QLatin1String("bold")) bold = isStyleFlagSet(value);
        else if (key == QLatin1String("italic")) italic = isStyleFlagSet(value);
        else if (key == QLatin1String("underline")) underline = isStyleFlagSet(value);
        else if (key == QLatin1String("color")) color = QColor(value);
        else if (key == QLatin1String("fill")) fill = value == QLatin1String("none") ? QColor() : QColor(value);
        else if (key == QLatin1String("align")) align = (align & Qt::AlignVertical_Mask) | horizontal(value);
        else if (key == QLatin1String("valign")) align = (align & Qt::AlignHorizontal_Mask) | vertical(value);
        else if (key == QLatin1String("border")) borders = sides(value);
        else if (key == QLatin1String("border-width")) borderWidth = value.toDouble();
        else if (key == QLatin1String("border-color")) borderColor = QColor(value);
        else if (key == QLatin1String("padding")) padding = value.toDouble();
        else if (key == QLatin1String("line-spacing")) lineSpacing = value.toDouble();
    }
    if (fontSize <= 0)
        fontSize = 9.0;
    if (lineSpacing <= 0)
        lineSpacing = 1.0;
}

ReportAttributes ReportTextStyle::toAttributes() const
{
    // The reference is a default-constructed style, so changing a field's default also changes
    // what gets written.
    const ReportTextStyle base;
    ReportAttributes out;
    if (fontFamily != base.fontFamily) out.append({QStringLiteral("font"), fontFamily});
    if (fontSize != base.fontSize) out.append({QStringLiteral("size"), number(fontSize)});
    // Flags are written only when set, and fill only when valid, because their defaults are off
    // and transparent.
    if (bold) out.append({QStringLiteral("bold"), QStringLiteral("true")});
    if (italic) out.append({QStringLiteral("italic"), QStringLiteral("true")});
    if (underline) out.append({QStringLiteral("underline"), QStringLiteral("true")});
    if (color != base.color) out.append({QStringLiteral("color"), color.name()});
    if (fill.isValid()) out.append({QStringLiteral("fill"), fill.name()});
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    // Left and top are the defaults and write nothing.
    if (h == Qt::AlignHCenter) out.append({QStringLiteral("align"), QStringLiteral("center")});
    if (h == Qt::AlignRight) out.append({QStringLiteral("align"), QStringLiteral("right")});
    if (h == Qt::AlignJustify) out.append({QStringLiteral("align"), QStringLiteral("justify")});
    const Qt::Alignment v = align & Qt::AlignVertical_Mask;
    if (v == Qt::AlignVCenter) out.append({QStringLiteral("valign"), QStringLiteral("middle")});
    if (v == Qt::AlignBottom) out.append({QStringLiteral("valign"), QStringLiteral("bottom")});
    // A zero border writes nothing, so sidesText never sees 0 here.
    if (borders) out.append({QStringLiteral("border"), sidesText(borders)});
    if (borderWidth != base.borderWidth) out.append({QStringLiteral("border-width"), number(borderWidth)});
    if (borderColor != base.borderColor) out.append({QStringLiteral("border-color"), borderColor.name()});
    if (padding != base.padding) out.append({QStringLiteral("padding"), number(padding)});
    if (lineSpacing != base.lineSpacing) out.append({QStringLiteral("line-spacing"), number(lineSpacing)});
    return out;
}

QFont ReportTextStyle::font() const
{
    QFont f(fontFamily);
    // The size is in points: on the 720 dpi measuring image, 9 pt is 9/72 inch, or 90 px.
    f.setPointSizeF(fontSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Text is measured once and drawn on devices of any resolution: hinting
    // would change the widths from one device to the next.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString ReportAttribute(const ReportAttributes &attributes, const QString &name, const QString &fallback)
{
    // Linear scan returning the first matching key, unlike apply(), where the last duplicate wins.
    for (const auto &[key, value] : attributes) {
        if (key == name)
            return value;
    }
    return fallback;
}
