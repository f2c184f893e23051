#pragma once

#include "forms/DatasetModel.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class QAbstractItemModel;
class QDateEdit;
class QGroupBox;
class QLabel;
class QTableView;
class QTimeEdit;
class QWidget;
class TKxDataset;
class TKxGrid;
class TLineGrid;
class TLineModelBase;

// Small makers and readers the screens share: grids, captions, date and
// time boxes, the current row's id, the option buttons of a list.

// An entry grid over a line model (the keys every line grid shares), rows
// of 20 pixels.
TLineGrid *MakeLineGrid(QWidget *parent, const QString &name, TLineModelBase *model);
// A read-only grid over a dataset of its own (the detail lists of a list
// form), under a bold caption.
TKxGrid *MakeDetailGrid(QWidget *parent, const QString &name, TKxDataset *dataset,
                        const std::vector<TKxGridColumn> &columns);
QLabel *MakeCaption(QWidget *parent, const QString &text);

// Date and time boxes with Indonesian month names.
QDateEdit *MakeDateEdit(QWidget *parent, const QString &name, const QString &format = QStringLiteral("dd MMMM yyyy"));
QTimeEdit *MakeTimeEdit(QWidget *parent, const QString &name);
QDateTime DateAndTime(const QDateEdit *date, const QTimeEdit *time);
void SetDateAndTime(QDateEdit *date, QTimeEdit *time, const QDateTime &value);

// Read-only viewers of stored documents: always on top, at the bottom
// right of the screen (left = screen width - window width, top = screen
// height - window height - 60).
void PlaceAsViewer(QWidget *window);

// Shows the date columns of a list as "dd MMM yyyy" (after each refresh).
void ShowDatesOnly(TKxDataset *dataset, const QStringList &fields);

// The id of a list's current row, null when the list is empty.
QVariant CurrentId(TKxDataset *dataset, const QString &field);

class QAction;
class QPushButton;
class TfrmDataTrans;
// A button in the option panel of a transaction list that follows its
// action (caption, icon, enabled, visible).
QPushButton *AddOptionButton(TfrmDataTrans *form, QAction *action);
