#include "forms/SearchField.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Opens the picker from a letter or digit typed in the box.
class TPickKeyFilter : public QObject
{
public:
    TPickKeyFilter(QToolButton *button, std::function<void(const QString &)> pick, QObject *parent)
        : QObject(parent)
        , m_button(button)
        , m_pick(std::move(pick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isLetterOrNumber()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        if (m_button->isEnabled())
            m_pick(text);
        return true;
    }

private:
    QToolButton *m_button;
    std::function<void(const QString &)> m_pick;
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
        if (button->isEnabled())
            RunGuarded(sender, [&] { pick(text); });
    };
    QObject::connect(button, &QToolButton::clicked, sender, [guarded] { guarded(QString()); });
    field.edit->installEventFilter(new TPickKeyFilter(button, guarded, field.edit));
}
