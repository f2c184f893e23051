/*
 * Filters every event of the application so that form inputs behave one way: value editors ignore
 * the wheel unless focused, editors with a day share one dd/MM/yyyy format, and a focused field
 * scrolls into view. Enter also leaves a form's multi-line box, and a digit typed over a date-only
 * or time-only box opens an overlay line edit where the whole value is typed at once. The overlay
 * lives in m_typing and m_dateEdit: commitTyping parses it and writes the value back or warns,
 * endTyping removes it, and focus loss, shortcuts and clicks elsewhere commit it first.
 * m_committing keeps the warning's own events from committing again.
 */
#include "forms/InputGuard.h"

#include "units/DateRules.h"
#include "units/Messages.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTime>
#include <QWheelEvent>

namespace {

bool isValueEditor(const QObject *object)
{
    // Spin boxes (date and number editors included) and combo boxes are the editors whose value a
    // wheel turn changes.
    return qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QComboBox *>(object);
}

bool showsDate(const QDateTimeEdit *edit)
{
    return edit->displayedSections()
        & (QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection | QDateTimeEdit::YearSection);
}

bool showsTime(const QDateTimeEdit *edit)
{
    return edit->displayedSections()
        & (QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection | QDateTimeEdit::SecondSection);
}

// A time typed by the user, read whole: "08:00", "8.30", "08:00:15",
// "0800", "830", "8" (the hour alone). Anything else gives an invalid time
// and the Indonesian reason in *why.
QTime parseTypedTime(const QString &typed, QString *why)
{
    const QString text = typed.trimmed();
    QList<int> parts;
    bool wellFormed = !text.isEmpty();
    // With separators there may be at most three pieces, each of one or two digits: "8.30" gives 8
    // and 30, while "8:5:0:1" and "008:00" are refused.
    if (text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('.'))) {
        const QStringList pieces = text.split(QRegularExpression(QStringLiteral("[:.]")));
        wellFormed = wellFormed && pieces.size() <= 3;
        for (const QString &piece : pieces) {
            bool ok = false;
            const int value = piece.toInt(&ok);
            wellFormed = wellFormed && ok && piece.size() >= 1 && piece.size() <= 2;
            parts << value;
        }
    } else {
        bool ok = false;
        const int value = text.toInt(&ok);
        wellFormed = wellFormed && ok;
        // Without separators the length decides the split: "830" gives 8 and 30, "0800" gives 8
        // and 0, "081500" gives 8, 15 and 0; five digits or more than six are refused.
        switch (text.size()) {
        case 1:
        case 2:
            parts << value;
            break;
        case 3:
        case 4:
            parts << value / 100 << value % 100;
            break;
        case 6:
            parts << value / 10000 << value / 100 % 100 << value % 100;
            break;
        default:
            wellFormed = false;
        }
    }
    if (!wellFormed) {
        if (why)
            *why = QStringLiteral("Jam \"%1\" tidak lengkap: ketik jam dan menit, misalnya 08:00 atau 0800").arg(text);
        return QTime();
    }
    // Missing minutes and seconds become 0, so "8" is 08:00:00.
    while (parts.size() < 3)
        parts << 0;
    const QTime time(parts[0], parts[1], parts[2]);
    // Well-formed but impossible input, such as "25:00" or "0870" (70 minutes), gives an invalid
    // time with the second message.
    if (!time.isValid() && why)
        *why = QStringLiteral("Jam \"%1\" tidak ada").arg(text);
    return time;
}

void scrollIntoView(QWidget *widget)
{
    // Only the nearest scroll area up the chain is considered, and only when the widget lies
    // inside its content; the walk also stops at the window. The 12-pixel margins leave room
    // around the field.
    for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget, 12, 12);
            return;
        }
        if (p->isWindow())
            return;
    }
}

// Enter in a multi-line box of a form (an address) moves on like in any
// other field; Ctrl+Enter starts a new line.
bool memoKey(QPlainTextEdit *memo, QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only an editable box that has tabChangesFocus set is changed; a box that takes Tab as text
    // keeps Enter as a new line too.
    if (memo->isReadOnly() || !memo->tabChangesFocus())
        return false;
    bool inForm = false;
    // Only boxes inside a TfrmBase are changed; the same box elsewhere keeps its normal Enter.
    for (QWidget *p = memo->parentWidget(); p && !inForm; p = p->parentWidget())
        inForm = p->inherits("TfrmBase");
    if (!inForm)
        return false;
    if (key->modifiers() & Qt::ControlModifier) {
        memo->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    // Enter becomes Tab and Shift+Enter becomes Backtab, sent to the box, which moves the focus on
    // because tabChangesFocus is set.
    QKeyEvent tab(QEvent::KeyPress, (key->modifiers() & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab,
                  key->modifiers() & Qt::ShiftModifier);
    QCoreApplication::sendEvent(memo, &tab);
    return true;
}

} // namespace

void TInputGuard::install()
{
    // The QPointer lets install run again once the guard is gone; while the guard lives, or before
    // an application exists, a call does nothing.
    static QPointer<TInputGuard> guard;
    if (guard || !qApp)
        return;
    guard = new TInputGuard(qApp);
    qApp->installEventFilter(guard);
}

bool TInputGuard::takesWheel(const QWidget *editor)
{
    // A value editor takes the wheel only while it has the focus.
    return editor->hasFocus();
}

bool TInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Each widget is adjusted when Qt polishes it, which happens before it is first shown.
    case QEvent::Polish:
        if (watched->isWidgetType())
            polish(static_cast<QWidget *>(watched));
        break;
    case QEvent::Wheel:
        if (isValueEditor(watched))
            return wheel(static_cast<QWidget *>(watched), event);
        break;
    case QEvent::FocusIn:
        // Any widget that gains the focus, by Tab or otherwise, is scrolled into view inside its
        // scroll area.
        if (watched->isWidgetType())
            scrollIntoView(static_cast<QWidget *>(watched));
        break;
    case QEvent::FocusOut:
        if (m_typing && watched == m_typing && !m_committing) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Switching windows or opening a popup keeps the typing open. Other focus losses are
            // queued, so that the commit, and any warning it shows, runs after the focus change
            // has finished.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // Left some other way than Enter, Tab or a click: use the
                // date when it is one, drop it otherwise (after saying so).
                QMetaObject::invokeMethod(this, [this] {
                    if (m_typing && !commitTyping())
                        endTyping();
                }, Qt::QueuedConnection);
            }
        }
        break;
    case QEvent::ShortcutOverride:
        if (m_typing && watched == m_typing) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
                // Ctrl+S and the like save what the box shows: the typed
                // date first, or nothing when it is no date.
                if (!commitTyping()) {
                    // Accepting the override and returning true keeps the shortcut from firing, so
                    // the form does not save while the box shows no usable date.
                    event->accept();
                    return true;
                }
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only clicks on other widgets of the same window count, and none while a commit's warning
        // is showing.
        if (m_typing && !m_committing && watched != m_typing && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_typing->window()) {
            // A click elsewhere (the save button takes no focus) uses the
            // typed date first; a wrong one is refused and the click with it.
            if (!commitTyping()) {
                // On a wrong value the typing is dropped and the click swallowed, so the editor
                // keeps its earlier value and the clicked button does nothing.
                endTyping();
                return true;
            }
        }
        break;
    case QEvent::KeyPress:
        // While typing, the overlay's keys go to typingKey. Otherwise a date or time box may open
        // the overlay, and a multi-line box handles Enter.
        if (m_typing && watched == m_typing)
            return typingKey(event);
        if (auto *edit = qobject_cast<QDateTimeEdit *>(watched))
            return dateKey(edit, event);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(watched))
            return memoKey(memo, event);
        break;
    default:
        break;
    }
    return false;
}

void TInputGuard::polish(QWidget *widget)
{
    // WheelFocus is StrongFocus plus the wheel bit; StrongFocus drops that bit, so scrolling over
    // a box never focuses it and takesWheel keeps refusing it the wheel.
    if (isValueEditor(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    auto *edit = qobject_cast<QDateTimeEdit *>(widget);
    if (!edit)
        return;
    const QDateTimeEdit::Sections sections = edit->displayedSections();
    // Editors without a day, such as time-only ones, keep their own format.
    if (!(sections & QDateTimeEdit::DaySection))
        return;
    // One date format in every editor, with four-digit years.
    QString format = QStringLiteral("dd/MM/yyyy");
    // A date with hours and minutes becomes "dd/MM/yyyy HH:mm"; with seconds, "dd/MM/yyyy
    // HH:mm:ss".
    if (sections & QDateTimeEdit::SecondSection)
        format += QStringLiteral(" HH:mm:ss");
    else if (sections & (QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection))
        format += QStringLiteral(" HH:mm");
    if (edit->displayFormat() != format)
        edit->setDisplayFormat(format);
}

bool TInputGuard::wheel(QWidget *widget, QEvent *event)
{
    if (takesWheel(widget))
        return false;
    // The panel under the pointer scrolls instead of the box.
    auto *we = static_cast<QWheelEvent *>(event);
    // The nearest scroll area up the chain gets a copy of the wheel event with its position mapped
    // to that area's viewport.
    for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(p);
        if (!area)
            continue;
        QWidget *viewport = area->viewport();
        QWheelEvent forwarded(viewport->mapFromGlobal(we->globalPosition()), we->globalPosition(), we->pixelDelta(),
                              we->angleDelta(), we->buttons(), we->modifiers(), we->phase(), we->inverted(),
                              we->source());
        QCoreApplication::sendEvent(viewport, &forwarded);
        break;
    }
    // The event is accepted even when no scroll area was found, so an unfocused box never changes
    // value on a wheel turn.
    event->accept();
    return true;
}

bool TInputGuard::dateKey(QDateTimeEdit *edit, QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // A box of a date or of a time of day (one with both keeps its own
    // editing).
    if (edit->isReadOnly() || !edit->isEnabled() || showsDate(edit) == showsTime(edit))
        return false;
    // Shortcut combinations keep their normal meaning.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Only a single digit can open the overlay; letters, separators and navigation keys go to the
    // box as usual.
    if (text.size() != 1 || !text.front().isDigit())
        return false;
    // The spin box's inner line edit shows where the cursor and the selection are.
    const QLineEdit *line = edit->findChild<QLineEdit *>();
    if (!line)
        return false;
    // Typing over the whole date or time (as after Tab or Ctrl+A, which
    // select it) or from its start is typing a new one; typing inside one
    // part of it edits that part, as the box does by itself.
    const bool whole = !line->text().isEmpty() && line->selectedText() == line->text();
    const bool fromStart = !line->hasSelectedText() && line->cursorPosition() == 0;
    // After Tab selects "05/08/1968", typing 1 starts a new date with "1"; with the cursor after
    // the day, the digit edits the day in place.
    if (!whole && !fromStart)
        return false;
    // The digit is consumed here and becomes the overlay's first character.
    startTyping(edit, text);
    return true;
}

void TInputGuard::startTyping(QDateTimeEdit *edit, const QString &first)
{
    // Any earlier overlay is removed first, so there is at most one at a time.
    endTyping();
    m_dateEdit = edit;
    m_typingTime = !showsDate(edit);
    // The overlay is a child of the editor, covering its whole rect with the editor's font and
    // palette, so it looks like the box itself.
    auto *typing = new QLineEdit(edit);
    typing->setObjectName(QStringLiteral("edtKetikTanggal"));
    typing->setFont(edit->font());
    typing->setPalette(edit->palette());
    typing->setGeometry(edit->rect());
    if (m_typingTime) {
        // A time takes up to 8 characters of digits, ':', '.' or space, enough for "08:00:15".
        typing->setMaxLength(8);
        typing->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:. ]{0,8}")), typing));
        typing->setToolTip(QStringLiteral("Ketik jam (08:00 atau 0800), Enter untuk memakai, Esc untuk batal"));
    } else {
        // A date takes up to 10 characters of digits, '/', '.', '-' or space, enough for
        // "05/08/1968".
        typing->setMaxLength(10);
        typing->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\- ]{0,10}")), typing));
        typing->setToolTip(QStringLiteral("Ketik tanggal lengkap (05/08/1968 atau 05081968), Enter untuk memakai, "
                                          "Esc untuk batal"));
    }
    typing->setText(first);
    // m_typing is set before the focus moves, so the filter already treats the overlay's focus and
    // key events as typing.
    m_typing = typing;
    typing->show();
    typing->setFocus(Qt::OtherFocusReason);
}

bool TInputGuard::typingKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        endTyping();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // commitTyping clears m_dateEdit, so the editor is kept here; the QPointer becomes null if
        // the editor is deleted in the meantime.
        QPointer<QDateTimeEdit> edit = m_dateEdit;
        if (!commitTyping()) {
            // A refused value stays in the overlay, selected, so the next key replaces it.
            if (m_typing)
                m_typing->selectAll();
            return true;
        }
        // The key then moves on from the box as it would have: Enter as the
        // box takes it, Tab to the next field (not to the box's next part).
        if (edit) {
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // The key is posted again: Tab goes to the window and Enter to the editor, queued
            // behind the overlay's removal.
            QCoreApplication::postEvent(tab ? static_cast<QObject *>(edit->window()) : edit,
                                        new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), key->text()));
        }
        return true;
    }
    default:
        // Other keys go to the overlay, except Ctrl and Alt combinations, which are swallowed
        // while typing.
        return (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    }
}

bool TInputGuard::commitTyping()
{
    // Having nothing to commit counts as success, as does a call made while an earlier commit's
    // warning is showing.
    if (!m_typing || !m_dateEdit || m_committing)
        return true;
    QString why;
    QDate date;
    QTime time;
    if (m_typingTime) {
        time = parseTypedTime(m_typing->text(), &why);
    } else {
        date = ParseTypedDate(m_typing->text(), &why);
        // A parsed date outside the editor's minimum and maximum is refused with its own message.
        if (date.isValid() && (date < m_dateEdit->minimumDate() || date > m_dateEdit->maximumDate()))
            why = QStringLiteral("Tanggal %1 di luar batas yang dapat dipakai").arg(date.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (!why.isEmpty()) {
        // m_committing is set while the message shows, so the focus changes and clicks that its
        // box causes neither commit nor end the typing.
        m_committing = true;
        ShowMsg(why);
        m_committing = false;
        if (m_typing)
            m_typing->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The editor and the mode are read before endTyping clears them; the value is set only after
    // the overlay has been removed.
    QDateTimeEdit *edit = m_dateEdit;
    const bool typedTime = m_typingTime;
    endTyping();
    if (typedTime)
        edit->setTime(time);
    else
        edit->setDate(date);
    return true;
}

void TInputGuard::endTyping()
{
    // Both fields are cleared before anything else, so the events caused by moving the focus below
    // no longer see typing in progress.
    QLineEdit *typing = m_typing;
    QDateTimeEdit *edit = m_dateEdit;
    m_typing = nullptr;
    m_dateEdit = nullptr;
    if (!typing)
        return;
    // The focus goes back to the editor only while the overlay still holds it, so a focus that
    // moved elsewhere stays there.
    if (edit && typing->hasFocus())
        edit->setFocus(Qt::OtherFocusReason);
    typing->hide();
    // deleteLater, since this can run inside the overlay's own event handling.
    typing->deleteLater();
}
