/*
 * Keeps an "all" check box and a search field in step for a list filter: ticking locks the field
 * and clears the choice, choose() shows a picked record and unticks the box, and every effective
 * change emits changed().
 */
#include "forms/AllOrOneFilter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

TAllOrOneFilter::TAllOrOneFilter(QWidget *parent, const QString &caption, const QString &checkName,
                                 const QString &editName, const QString &buttonName, Lock lock)
    : QObject(parent)
    , all(new QCheckBox(caption, parent))
    , field(MakeSearchField(parent, editName, buttonName))
    , m_lock(lock)
{
    if (!checkName.isEmpty())
        all->setObjectName(checkName);
    all->setChecked(true);
    // The box starts ticked, so the field is locked from the start to match it.
    this->lock(true);
    connect(all, &QCheckBox::toggled, this, [this](bool checked) {
        this->lock(checked);
        // When the choice is kept, ticking leaves m_id and the text alone. Unticking with nothing
        // chosen emits nothing, because the filter has not changed.
        if (m_keepsChoice) {
            if (checked || !m_id.isNull())
                emit changed();
            return;
        }
        if (checked) {
            m_id = QVariant();
            field.edit->clear();
        }
        emit changed();
    });
}

bool TAllOrOneFilter::isAll() const
{
    return all->isChecked();
}

void TAllOrOneFilter::choose(const QVariant &id, const QString &text)
{
    m_id = id;
    field.edit->setText(text);
    {
        // Blocking the box's signals keeps the toggled handler from clearing the id just set, and
        // from emitting changed() a second time.
        const QSignalBlocker block(all);
        all->setChecked(id.isNull());
    }
    lock(id.isNull());
    emit changed();
}

void TAllOrOneFilter::reset()
{
    // Setting an already ticked box emits no toggled, so a reset then emits nothing.
    all->setChecked(true);
}

void TAllOrOneFilter::lock(bool locked)
{
    // Lock::None matches no branch and leaves every part enabled.
    if (m_lock == Lock::Edit)
        field.edit->setEnabled(!locked);
    else if (m_lock == Lock::Row)
        field.row->setEnabled(!locked);
    else if (m_lock == Lock::Button)
        field.button->setEnabled(!locked);
}
