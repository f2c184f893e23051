/*
 * Small builders and binders shared by the screens. Each maker creates a widget under the given
 * parent, names it, sets it up and returns it. ShowDatesOnly and AddOptionButton connect lambdas
 * that keep a dataset's formats or a button's state in step with later changes. The lambdas are
 * tied to the dataset or the button as context, so each connection ends when that object is
 * destroyed.
 */
#include "forms/FormParts.h"

#include "forms/DataGrid.h"
#include "forms/FormDataTrans.h"
#include "forms/LineGrid.h"
#include "units/KxDataset.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimeEdit>

TLineGrid *MakeLineGrid(QWidget *parent, const QString &name, TLineModelBase *model)
{
    auto *grid = new TLineGrid(parent);
    grid->setObjectName(name);
    grid->setLines(model);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setMinimumWidth(28);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAlternatingRowColors(true);
    return grid;
}

TKxGrid *MakeDetailGrid(QWidget *parent, const QString &name, TKxDataset *dataset,
                        const std::vector<TKxGridColumn> &columns)
{
    auto *grid = new TKxGrid(parent);
    grid->setObjectName(name);
    // The grid takes focus only on a click, so Tab moves past it.
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setDataset(dataset);
    grid->setColumns(columns);
    return grid;
}

QLabel *MakeCaption(QWidget *parent, const QString &text)
{
    auto *caption = new QLabel(text, parent);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return caption;
}

QDateEdit *MakeDateEdit(QWidget *parent, const QString &name, const QString &format)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(format);
    edit->setCalendarPopup(true);
    // Month names in formats such as MMMM come from this Indonesian locale, whatever the system
    // locale is.
    edit->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    return edit;
}

QTimeEdit *MakeTimeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

QDateTime DateAndTime(const QDateEdit *date, const QTimeEdit *time)
{
    // Seconds and milliseconds are dropped. A time of 08:30:45 set through SetDateAndTime reads
    // back as 08:30:00.
    return QDateTime(date->date(), QTime(time->time().hour(), time->time().minute()));
}

void SetDateAndTime(QDateEdit *date, QTimeEdit *time, const QDateTime &value)
{
    date->setDate(value.date());
    // The time is set whole, seconds included, even though the box shows only HH:mm.
    time->setTime(value.time());
}

void PlaceAsViewer(QWidget *window)
{
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Without any screen, the window keeps its place; the stay-on-top flag is set before this
    // check.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame size includes the title bar. The widget's own size is used when the frame size is
    // not valid.
    const QSize size = window->frameGeometry().size().isValid() ? window->frameGeometry().size() : window->size();
    // Example: a 1920x1080 screen at 0,0 and an 800x600 window give position 1120,420. std::max
    // keeps a window larger than the screen at the screen's left or top edge.
    window->move(area.x() + std::max(0, area.width() - size.width()),
                 area.y() + std::max(0, area.height() - size.height() - 60));
}

void ShowDatesOnly(TKxDataset *dataset, const QStringList &fields)
{
    // The format is set again on every dataReset. A closed dataset is skipped, and so is any
    // listed field the dataset lacks (index below 0).
    QObject::connect(dataset, &TKxDataset::dataReset, dataset, [dataset, fields] {
        if (!dataset->isOpen())
            return;
        for (const QString &name : fields) {
            const int index = dataset->fieldIndex(name);
            if (index >= 0)
                dataset->field(index).displayFormat = QStringLiteral("dd MMM yyyy");
        }
    });
}

QVariant CurrentId(TKxDataset *dataset, const QString &field)
{
    // A null is returned for a closed or empty dataset, for no current record, or for a null
    // field. Otherwise the value is read as a qlonglong.
    if (!dataset->isOpen() || dataset->isEmpty() || dataset->recNo() < 0 || dataset->isNull(field))
        return QVariant();
    return dataset->value(field).toLongLong();
}

QPushButton *AddOptionButton(TfrmDataTrans *form, QAction *action)
{
    auto *b = new QPushButton(action->icon(), action->text(), form->pnlOptButton);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    // Text, enabled state, visibility and tooltip follow the action. The icon is taken once, when
    // the button is created.
    auto sync = [b, action] {
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
        b->setVisible(action->isVisible());
        b->setToolTip(action->toolTip());
    };
    sync();
    QObject::connect(action, &QAction::changed, b, sync);
    // A click triggers the action, so the same handlers run as from the popup menu.
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    // This requires pnlOptButton to already have a layout.
    form->pnlOptButton->layout()->addWidget(b);
    return b;
}
