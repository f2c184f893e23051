/*
 * Keeps an exact Decimal as the value and rewrites the text around it: grouped, with m_decimals
 * places, when not focused, and plain while focused. m_updating is set around each programmatic
 * setText, so readTyped, hooked to textEdited, ignores those changes. Typed text is parsed back on
 * each edit and again on focus-out.
 */
#include "forms/MoneyEdit.h"

#include "units/Formats.h"

#include <QFocusEvent>

MoneyEdit::MoneyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showFormatted();
    connect(this, &QLineEdit::textEdited, this, [this] { readTyped(); });
}

void MoneyEdit::setValue(const Decimal &value)
{
    const bool changed = value != m_value;
    m_value = value;
    if (hasFocus() && !isReadOnly()) {
        m_updating = true;
        // The focused text drops the thousands separators, matching what focusInEvent shows, so
        // typing never meets a grouping separator.
        setText(FormatNumber(std::max(m_decimals, 0), value).remove(CurrentNumberSeparators().thousands));
        m_updating = false;
    } else {
        showFormatted();
    }
    if (changed)
        emit valueChanged(m_value);
}

void MoneyEdit::setDecimals(int decimals)
{
    m_decimals = std::clamp(decimals, 0, 4);
    showFormatted();
}

bool MoneyEdit::hasAcceptableValue() const
{
    return ParseUserNumber(text()).has_value();
}

void MoneyEdit::showFormatted()
{
    m_updating = true;
    setText(FormatNumber(m_decimals, m_value));
    m_updating = false;
}

void MoneyEdit::readTyped()
{
    if (m_updating)
        return;
    const auto parsed = ParseUserNumber(text());
    if (parsed && *parsed != m_value) {
        m_value = *parsed;
        emit valueChanged(m_value);
    }
}

void MoneyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isReadOnly()) {
        // While typing, no grouping dots in the way.
        m_updating = true;
        setText(m_value.toString().replace(QLatin1Char('.'), CurrentNumberSeparators().decimal));
        m_updating = false;
        selectAll();
    }
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    // readTyped runs first so the last typed text is kept; showFormatted then replaces text that
    // did not parse with the last good value.
    readTyped();
    showFormatted();
    QLineEdit::focusOutEvent(event);
}
