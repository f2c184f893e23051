#include "forms/SearchField.h"

#include "forms/Glyphs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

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
