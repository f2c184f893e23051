#include "forms/FormDataTrans.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ListReport.h"
#include "units/CompanySettings.h"
#include "units/DateRoutines.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataTrans::TfrmDataTrans(QWidget *parent)
    : TfrmData(parent)
{
    pnlButton->hide();
    pnlOption = new QFrame(this);
    pnlOption->setObjectName(QStringLiteral("pnlOption"));
    pnlOption->setFrameShape(QFrame::StyledPanel);
    pnlOption->setFixedWidth(265);
    auto *optionLayout = new QVBoxLayout(pnlOption);
    optionLayout->setContentsMargins(4, 4, 4, 4);
    btnFold = new QToolButton(pnlOption);
    btnFold->setText(QStringLiteral("Klik untuk menyembunyikan/menampilkan pilihan >>>"));
    btnFold->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnFold->setAutoRaise(true);
    btnFold->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(btnFold, &QToolButton::clicked, this, [this] { setOptionPanelOpen(!m_optionOpen); });
    optionLayout->addWidget(btnFold);

    pnlOptButton = new QWidget(pnlOption);
    auto *buttons = new QVBoxLayout(pnlOptButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto makeButton = [this, buttons](QAction *action) {
        auto *b = new QPushButton(action->icon(), action->text(), pnlOptButton);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
        auto sync = [b, action] {
            b->setEnabled(action->isEnabled());
            b->setVisible(action->isVisible());
            b->setToolTip(action->toolTip());
        };
        sync();
        connect(action, &QAction::changed, b, sync);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(b);
        return b;
    };
    _Reprint = new QAction(Glyph(glPrint), QStringLiteral("Cetak Nota"), this);
    _Reprint->setVisible(false);
    _LayoutNota = new QAction(Glyph(glLayout), QStringLiteral("Layout"), this);
    _LayoutNota->setToolTip(QStringLiteral("Atur Layout Laporan (Ctrl+Shift+F11)"));
    btnOptTambah = makeButton(_Insert);
    btnOptUbah = makeButton(_Edit);
    btnOptHapus = makeButton(_Delete);
    btnOptLihat = makeButton(_Lihat);
    btnOptCetak = makeButton(_Cetak);
    btnOptReprint = makeButton(_Reprint);
    optionLayout->addWidget(pnlOptButton);

    pnlOptTanggal = new QWidget(pnlOption);
    auto *dates = new QGridLayout(pnlOptTanggal);
    dates->setContentsMargins(0, 8, 0, 0);
    dtp1 = new QDateEdit(pnlOptTanggal);
    dtp2 = new QDateEdit(pnlOptTanggal);
    for (QDateEdit *d : {dtp1, dtp2}) {
        d->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
        d->setCalendarPopup(true);
    }
    dates->addWidget(new QLabel(QStringLiteral("Dari"), pnlOptTanggal), 0, 0);
    dates->addWidget(dtp1, 0, 1, 1, 3);
    dates->addWidget(new QLabel(QStringLiteral("Sampai"), pnlOptTanggal), 1, 0);
    dates->addWidget(dtp2, 1, 1, 1, 3);
    auto make = [this](const QString &text, int glyph, const QString &hint) {
        auto *a = new QAction(Glyph(glyph), text, this);
        a->setToolTip(hint);
        return a;
    };
    _ThisMonth = make(QStringLiteral("Bulan ini"), glToday, QStringLiteral("Bulan ini"));
    _PrevMonth = make(QStringLiteral("<<"), glPrevious, QStringLiteral("Bulan sebelumnya"));
    _NextMonth = make(QStringLiteral(">>"), glNext, QStringLiteral("Bulan berikutnya"));
    _Today = make(QStringLiteral("Hari ini"), glToday, QStringLiteral("Hari ini"));
    _PrevDay = make(QStringLiteral("<"), glPrevious, QStringLiteral("Hari sebelumnya"));
    _NextDay = make(QStringLiteral(">"), glNext, QStringLiteral("Hari berikutnya"));
    _Filter = make(QStringLiteral("Filter"), glFilter, QStringLiteral("Filter data"));
    // Each row: previous (column 0), the middle action (columns 1-2), next (column 3).
    auto addRange = [&](int row, QAction *previous, QAction *middle, QAction *next) {
        const struct { QAction *action; int column; int span; } places[] = {{previous, 0, 1}, {middle, 1, 2}, {next, 3, 1}};
        for (const auto &place : places) {
            auto *b = new QToolButton(pnlOptTanggal);
            b->setDefaultAction(place.action);
            b->setToolButtonStyle(place.action == middle ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            dates->addWidget(b, row, place.column, 1, place.span);
        }
    };
    addRange(2, _PrevMonth, _ThisMonth, _NextMonth);
    addRange(3, _PrevDay, _Today, _NextDay);
    auto *filter = new QPushButton(_Filter->icon(), _Filter->text(), pnlOptTanggal);
    filter->setAutoDefault(false);
    connect(filter, &QPushButton::clicked, _Filter, &QAction::trigger);
    dates->addWidget(filter, 4, 0, 1, 4);
    optionLayout->addWidget(pnlOptTanggal);
    optionLayout->addStretch();
    dataLayout->insertWidget(0, pnlOption);

    for (QAction *a : {_ThisMonth, _PrevMonth, _NextMonth, _Today, _PrevDay, _NextDay})
        connect(a, &QAction::triggered, this, [this, a] { RunGuarded(this, [&] { rangeAction(a); }, qryDaftar); });
    connect(_Filter, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });
    connect(_Reprint, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _ReprintExecute(); }, qryDaftar); });
    connect(_LayoutNota, &QAction::triggered, this, [this] { RunGuarded(this, [this] { _LayoutNotaExecute(); }, qryDaftar); });
    auto *layoutKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(layoutKey, &QShortcut::activated, _LayoutNota, &QAction::trigger);

    const QDateTime now = KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
    setRange(StartOfMonth(now).date(), EndOfMonth(now).date());
}

QDate TfrmDataTrans::dateFrom() const
{
    return dtp1->date();
}

QDate TfrmDataTrans::dateTo() const
{
    return dtp2->date();
}

QString TfrmDataTrans::dateFromSQL() const
{
    return QuoteDateTime(QDateTime(dtp1->date(), QTime(0, 0, 0)));
}

QString TfrmDataTrans::dateToSQL() const
{
    return QuoteDateTime(QDateTime(dtp2->date(), QTime(23, 59, 59)));
}

void TfrmDataTrans::setRange(const QDate &from, const QDate &to)
{
    dtp1->setDate(from);
    dtp2->setDate(to);
}

void TfrmDataTrans::setOptionPanelOpen(bool open)
{
    m_optionOpen = open;
    pnlOptButton->setVisible(open);
    pnlOptTanggal->setVisible(open);
    pnlOption->setFixedWidth(open ? 265 : 22);
    btnFold->setText(open ? QStringLiteral("Klik untuk menyembunyikan/menampilkan pilihan >>>") : QStringLiteral(">"));
}

void TfrmDataTrans::rangeAction(QAction *action)
{
    const QDate today = QDate::currentDate();
    QDate from = dtp1->date();
    QDate to = dtp2->date();
    if (action == _ThisMonth) {
        from = QDate(today.year(), today.month(), 1);
        to = QDate(today.year(), today.month(), today.daysInMonth());
    } else if (action == _PrevMonth || action == _NextMonth) {
        const QDate first = QDate(from.year(), from.month(), 1).addMonths(action == _PrevMonth ? -1 : 1);
        from = first;
        to = QDate(first.year(), first.month(), first.daysInMonth());
    } else if (action == _Today) {
        from = to = today;
    } else if (action == _PrevDay || action == _NextDay) {
        from = from.addDays(action == _PrevDay ? -1 : 1);
        to = from;
    }
    setRange(from, to);
    _FilterExecute();
}

void TfrmDataTrans::_FilterExecute()
{
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
}

void TfrmDataTrans::_ReprintExecute()
{
    if (!canPrint())
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
}

void TfrmDataTrans::_LayoutNotaExecute()
{
}

void TfrmDataTrans::updateActions()
{
    TfrmData::updateActions();
    _Reprint->setEnabled(_Reprint->isVisible() && canPrint() && listHasRows());
}

void TfrmDataTrans::_OnPrepareReport()
{
    if (!report())
        return;
    addReportVariables();
    report()->setVariable(QStringLiteral("Tgl1"), dtp1->date());
    report()->setVariable(QStringLiteral("Tanggal1"), dtp1->date());
    report()->setVariable(QStringLiteral("Tgl2"), dtp2->date());
    report()->setVariable(QStringLiteral("Tanggal2"), dtp2->date());
    report()->setVariable(QStringLiteral("DirekturUtama"), CompanySetting[cpDirekturUtama]);
    report()->addDataset(QStringLiteral("Company"), companyDataset());
}
