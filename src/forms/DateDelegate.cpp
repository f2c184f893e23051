/*
 * Edits a date cell with a calendar-popup date box. setEditorData reads the cell's edit value
 * through LineDate and starts from today when that yields no valid date. setModelData writes the
 * box's date back.
 */
#include "forms/DateDelegate.h"

#include "forms/LineModel.h"
#include "units/KxDB.h"

#include <QDateEdit>

QWidget *TDateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setFrame(false);
    return edit;
}

void TDateDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QDate date = LineDate(index.data(Qt::EditRole));
    // An empty cell starts at today's date of the server, as new documents do.
    const QDate today = KxDB ? KxDB->ServerTime().date() : QDate::currentDate();
    static_cast<QDateEdit *>(editor)->setDate(date.isValid() ? date : today);
}

void TDateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A plain QDate is stored, with no time of day.
    model->setData(index, static_cast<QDateEdit *>(editor)->date(), Qt::EditRole);
}
