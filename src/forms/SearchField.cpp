#include "forms/SearchField.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Opens the picker with what is typed in the box: the letters and digits
// typed in a quick run are gathered (the box shows them) and open the
// picker together a moment after the last one, or at once with Enter; Esc
// drops them. Opening the picker at the first key would lose the keys
// typed while it opens (they reach the window the picker blocks).
class TPickKeyFilter : public QObject
{
public:
    TPickKeyFilter(QLineEdit *edit, QToolButton *button, std::function<void(const QString &)> pick, QObject *parent)
        : QObject(parent)
        , m_edit(edit)
        , m_button(button)
        , m_pick(std::move(pick))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(TypingPauseMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { openPicker(); });
    }

    static constexpr int TypingPauseMs = 400;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && m_timer.isActive()) {
            openPicker();
            return QObject::eventFilter(watched, event);
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_timer.isActive()) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                openPicker();
                return true;
            case Qt::Key_Escape:
                stopTyping();
                return true;
            case Qt::Key_Backspace:
                m_typed.chop(1);
                if (m_typed.isEmpty()) {
                    stopTyping();
                } else {
                    m_edit->setText(m_typed);
                    m_timer.start();
                }
                return true;
            default:
                break;
            }
        }
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint() || (!m_timer.isActive() && !text[0].isLetterOrNumber())
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        if (!m_button->isEnabled())
            return true;
        if (!m_timer.isActive())
            m_shown = m_edit->text();
        m_typed += text;
        m_edit->setText(m_typed);
        m_timer.start();
        return true;
    }

private:
    void stopTyping()
    {
        m_timer.stop();
        m_typed.clear();
        m_edit->setText(m_shown);
    }

    void openPicker()
    {
        const QString typed = m_typed;
        stopTyping();
        if (!typed.isEmpty())
            m_pick(typed);
    }

    QLineEdit *m_edit;
    QToolButton *m_button;
    std::function<void(const QString &)> m_pick;
    QTimer m_timer;
    QString m_typed;
    QString m_shown;   // the box's value before typing began
};

} // namespace

TSearchField MakeSearchField(QWidget *parent, const QString &editName, const QString &buttonName)
{
    TSearchField field;
    field.row = new QWidget(parent);
    auto *layout = new QHBoxLayout(field.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    field.edit = new QLineEdit(field.row);
    field.edit->setObjectName(editName);
    field.edit->setReadOnly(true);
    field.edit->setFocusPolicy(Qt::ClickFocus);
    field.button = new QToolButton(field.row);
    field.button->setObjectName(buttonName);
    field.button->setIcon(Glyph(glSearch));
    field.button->setToolTip(QStringLiteral("Cari"));
    field.button->setAutoRaise(false);
    layout->addWidget(field.edit, 1);
    layout->addWidget(field.button);
    return field;
}

void bindPickAction(const TSearchField &field, std::function<void(const QString &searchText)> pick)
{
    QWidget *sender = field.row;
    QToolButton *button = field.button;
    auto guarded = [sender, button, pick = std::move(pick)](const QString &text) {
        if (!button->isEnabled())
            return;
        RunGuarded(sender, [&] { pick(text); });
        // Back from the picker the keyboard works in the form again (Ctrl+S
        // saves at once): the focus returns to the field when it went
        // nowhere.
        QWidget *focus = QApplication::focusWidget();
        if (button->isVisible() && (!focus || focus->window() != button->window()))
            button->setFocus(Qt::OtherFocusReason);
    };
    QObject::connect(button, &QToolButton::clicked, sender, [guarded] { guarded(QString()); });
    field.edit->installEventFilter(new TPickKeyFilter(field.edit, button, guarded, field.edit));
}
