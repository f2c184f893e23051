/*
 * Shows the overview form: five tabs, each with its own period controls, a chart and a table.
 * reload() gathers every control into a TOverviewQuery, loads m_overview through LoadOverview,
 * refills the two currency boxes, then redraws each page. The draw methods read only m_overview
 * and the currency boxes, so a currency change redraws one page without a new query. Printing
 * renders each page's chart view as it stands on screen and redraws its table cells, one page per
 * sheet. page() fills the charts and tables arrays, so it must run for an index before that page
 * is drawn or printed.
 */
#include "reminders/FormRingkasan.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "reports/ReportFormat.h"
#include "units/CompanySettings.h"
#include "units/Formats.h"
#include "units/KxDB.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace {

// Colours far apart in lightness, so that the bars stay apart on a grey
// print; a pattern marks the second set besides.
const QColor Dark(31, 59, 115);
// Used with Dense3Pattern for the second set of the registrations and departures charts.
const QColor Light(158, 193, 230);
// One colour per ageing bucket, light to dark, indexed by bucket in drawReceivables.
const QColor AgeColours[AgeingCount] = {QColor(198, 219, 239), QColor(107, 174, 214), QColor(33, 113, 181), QColor(8, 48, 107)};

QString money(const Decimal &value)
{
    // Amounts are shown with no decimals on screen and in print.
    return ReportFormat::number(value, 0);
}

QDateEdit *dateBox(QWidget *parent, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

QBarSet *barSet(const QString &label, const QColor &colour, Qt::BrushStyle style = Qt::SolidPattern)
{
    auto *set = new QBarSet(label);
    QBrush brush(colour, style);
    set->setBrush(brush);
    // The outline is darker than the fill, so pale bars keep an edge.
    set->setPen(QPen(colour.darker(150), 1));
    return set;
}

// A fresh chart with the categories on the x axis and a value axis from 0.
void setChart(QChartView *view, const QString &title, QAbstractBarSeries *series, const QStringList &categories)
{
    // The chart takes the series. Both axes are children of the chart, so all of them go when the
    // chart is deleted.
    auto *chart = new QChart();
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis(chart);
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis(chart);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setMin(0);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Runs after the series is attached, so the range already covers the data before it is rounded
    // to tidy ticks.
    y->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The old chart is deleted only after the view holds the new one. Its series and axes go with
    // it, so each redraw creates a fresh series.
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
}

void fillTable(QTableWidget *table, const QStringList &captions, const std::vector<QStringList> &rows)
{
    // clear() drops the old items and headers, so a redraw never keeps rows from the previous
    // load.
    table->clear();
    table->setColumnCount(int(captions.size()));
    table->setHorizontalHeaderLabels(captions);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
            auto *item = new QTableWidgetItem(rows[std::size_t(r)][c]);
            // The first column holds labels. Every other column holds figures and is right
            // aligned.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    table->resizeColumnsToContents();
}

QString shortDay(const QDate &date)
{
    // Short date for chart categories. The table uses the longer form with the year.
    return FormatDateID(QStringLiteral("dd MMM"), date);
}

} // namespace

TfrmRingkasan::TfrmRingkasan(QWidget *parent)
    : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmRingkasan"));
    SetTitle(QStringLiteral("Ringkasan"), ActionIcon(QStringLiteral("_Ringkasan")));
    // Defaults follow the server's clock when the database connection is open, and the local date
    // otherwise.
    const QDate today = KxDB && KxDB->FDBCon->isOpen() ? KxDB->ServerTime().date() : QDate::currentDate();
    const TOverviewQuery defaults = DefaultOverviewQuery(today);

    pgcRingkasan = new QTabWidget(body());
    pgcRingkasan->setObjectName(QStringLiteral("pgcRingkasan"));
    spnTahun = new QSpinBox();
    spnTahun->setRange(2000, 2100);
    spnTahun->setValue(defaults.tahun);
    // Tabs are added in Page enum order, and page() stores the view and table under that same
    // index.
    pgcRingkasan->addTab(page(pgPendaftaran, spnTahun), QStringLiteral("Pendaftaran"));

    auto *piutang = new QWidget();
    auto *ph = new QHBoxLayout(piutang);
    ph->setContentsMargins(0, 0, 0, 0);
    dtpUmurPer = dateBox(piutang, defaults.tanggal);
    cboUangPiutang = new QComboBox(piutang);
    ph->addWidget(new QLabel(QStringLiteral("Umur per"), piutang));
    ph->addWidget(dtpUmurPer);
    ph->addWidget(new QLabel(QStringLiteral("Grafik mata uang"), piutang));
    ph->addWidget(cboUangPiutang);
    pgcRingkasan->addTab(page(pgPiutang, piutang), QStringLiteral("Piutang"));

    auto *bayar = new QWidget();
    auto *bh = new QHBoxLayout(bayar);
    bh->setContentsMargins(0, 0, 0, 0);
    dtpBayarDari = dateBox(bayar, defaults.dari);
    dtpBayarSampai = dateBox(bayar, defaults.sampai);
    bh->addWidget(new QLabel(QStringLiteral("Dari"), bayar));
    bh->addWidget(dtpBayarDari);
    bh->addWidget(new QLabel(QStringLiteral("s.d."), bayar));
    bh->addWidget(dtpBayarSampai);
    pgcRingkasan->addTab(page(pgPembayaran, bayar), QStringLiteral("Pembayaran"));

    spnHariBerangkat = new QSpinBox();
    // Up to two years of coming departures.
    spnHariBerangkat->setRange(1, 730);
    spnHariBerangkat->setValue(defaults.hariKeberangkatan);
    spnHariBerangkat->setSuffix(QStringLiteral(" hari ke depan"));
    pgcRingkasan->addTab(page(pgKeberangkatan, spnHariBerangkat), QStringLiteral("Keberangkatan"));

    auto *kas = new QWidget();
    auto *kh = new QHBoxLayout(kas);
    kh->setContentsMargins(0, 0, 0, 0);
    dtpKasPer = dateBox(kas, defaults.kasPer);
    cboUangKas = new QComboBox(kas);
    kh->addWidget(new QLabel(QStringLiteral("Per tanggal"), kas));
    kh->addWidget(dtpKasPer);
    kh->addWidget(new QLabel(QStringLiteral("Grafik mata uang"), kas));
    kh->addWidget(cboUangKas);
    pgcRingkasan->addTab(page(pgKas, kas), QStringLiteral("Kas"));

    auto *buttons = new QHBoxLayout();
    btnMuat = new QPushButton(Glyph(glRefresh), QStringLiteral("Tampilkan"), body());
    btnCetak = new QPushButton(Glyph(glPrint), QStringLiteral("Cetak"), body());
    buttons->addStretch();
    buttons->addWidget(btnMuat);
    buttons->addWidget(btnCetak);
    bodyLayout()->addWidget(pgcRingkasan, 1);
    bodyLayout()->addLayout(buttons);

    // Loading and printing both go through RunGuarded with this form.
    connect(btnMuat, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { reload(); }); });
    connect(btnCetak, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { printPreview(); }); });
    // A currency change redraws only its own page from the figures already loaded.
    connect(cboUangPiutang, &QComboBox::currentIndexChanged, this, [this] { drawReceivables(); });
    connect(cboUangKas, &QComboBox::currentIndexChanged, this, [this] { drawCash(); });
    resize(1200, 640);
}

QWidget *TfrmRingkasan::page(int index, QWidget *controls)
{
    auto *w = new QWidget(pgcRingkasan);
    auto *v = new QVBoxLayout(w);
    auto *top = new QHBoxLayout();
    top->addWidget(new QLabel(QStringLiteral("Periode:"), w));
    // Moves the period controls into the page. Several were created without a parent.
    controls->setParent(w);
    top->addWidget(controls);
    top->addStretch();
    v->addLayout(top);
    auto *h = new QHBoxLayout();
    auto *view = new QChartView(w);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 300);
    auto *table = new QTableWidget(w);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(22);
    // The chart takes three parts of the width, the table two.
    h->addWidget(view, 3);
    h->addWidget(table, 2);
    v->addLayout(h, 1);
    // These are the arrays the draw and print methods index by page.
    charts[std::size_t(index)] = view;
    tables[std::size_t(index)] = table;
    return w;
}

QString TfrmRingkasan::pageTitle(int page) const
{
    const TOverviewQuery &q = m_overview.query;
    // Dates in titles are long Indonesian dates, used both on screen and in print.
    const auto day = [](const QDate &d) { return FormatDateID(QStringLiteral("dd MMMM yyyy"), d); };
    switch (page) {
    case pgPendaftaran:
        return QStringLiteral("Pendaftaran per bulan %1 dibanding %2").arg(q.tahun).arg(q.tahun - 1);
    case pgPiutang:
        return QStringLiteral("Piutang terbuka per mata uang dan umurnya per %1").arg(day(q.tanggal));
    case pgPembayaran:
        // The reference currency comes from the loaded overview, so this title is only complete
        // after reload().
        return QStringLiteral("Pembayaran diterima per minggu (%1) %2 s.d. %3").arg(m_overview.kodeUangAcuan, day(q.dari), day(q.sampai));
    case pgKeberangkatan:
        return QStringLiteral("Keberangkatan %1 hari ke depan dari %2: pendaftar dan kuota").arg(q.hariKeberangkatan).arg(day(q.tanggal));
    case pgKas:
        return QStringLiteral("Kas per penyimpan dan mata uang per %1").arg(day(q.kasPer));
    default:
        return QString();
    }
}

void TfrmRingkasan::reload()
{
    // The control values are read only here, so a period change shows nothing until the button is
    // pressed.
    TOverviewQuery q;
    q.tanggal = dtpUmurPer->date();
    q.tahun = spnTahun->value();
    q.dari = dtpBayarDari->date();
    q.sampai = dtpBayarSampai->date();
    q.hariKeberangkatan = spnHariBerangkat->value();
    q.kasPer = dtpKasPer->date();
    // The cursor is restored both on success and before the exception is rethrown, so a failed
    // load never leaves the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_overview = LoadOverview(*KxDB->FDBCon, q);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The currency boxes keep their choice when it still has figures.
    const auto refill = [](QComboBox *box, const QStringList &codes) {
        const QString chosen = box->currentText();
        // Blocks currentIndexChanged while the box is cleared and refilled. The redraws come once,
        // after both boxes are ready.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(codes);
        // indexOf gives -1 when the earlier choice is gone, and max turns that into the first
        // code. For example, USD chosen but absent now selects the first listed currency.
        box->setCurrentIndex(std::max(0, int(codes.indexOf(chosen))));
    };
    QStringList receivableCodes;
    for (const TOverviewReceivable &r : m_overview.piutang)
        receivableCodes << r.kodeUang;
    refill(cboUangPiutang, receivableCodes);
    QStringList cashCodes;
    // Cash codes skip repeats, so a currency kept by several holders appears once.
    for (const TOverviewCash &k : m_overview.kas)
        if (!cashCodes.contains(k.kodeUang))
            cashCodes << k.kodeUang;
    refill(cboUangKas, cashCodes);
    drawRegistrations();
    drawReceivables();
    drawPayments();
    drawDepartures();
    drawCash();
}

void TfrmRingkasan::drawRegistrations()
{
    const int year = m_overview.query.tahun;
    // Last year goes first and pale with a pattern, so the two years stay apart in grey print.
    auto *lalu = barSet(QString::number(year - 1), Light, Qt::Dense3Pattern);
    auto *ini = barSet(QString::number(year), Dark);
    QStringList months;
    std::vector<QStringList> rows;
    int totalIni = 0;
    int totalLalu = 0;
    for (const TOverviewMonth &m : m_overview.pendaftaran) {
        *lalu << m.tahunLalu;
        *ini << m.tahunIni;
        months << ShortMonthName(m.bulan);
        rows.push_back({LongMonthName(m.bulan), QString::number(m.tahunIni), QString::number(m.tahunLalu)});
        totalIni += m.tahunIni;
        totalLalu += m.tahunLalu;
    }
    // The totals row appears only in the table, not in the chart.
    rows.push_back({QStringLiteral("Jumlah"), QString::number(totalIni), QString::number(totalLalu)});
    auto *series = new QBarSeries();
    series->append(lalu);
    series->append(ini);
    setChart(charts[pgPendaftaran], pageTitle(pgPendaftaran), series, months);
    // The table shows this year before last year, although the chart draws last year first.
    fillTable(tables[pgPendaftaran], {QStringLiteral("Bulan"), QString::number(year), QString::number(year - 1)}, rows);
}

void TfrmRingkasan::drawReceivables()
{
    // The chart shows only the chosen currency, while the table lists every receivable row.
    const QString code = cboUangPiutang->currentText();
    auto *series = new QStackedBarSeries();
    std::vector<QStringList> rows;
    // There is one stacked set per ageing bucket. Each set gets a value for each receivable in the
    // chosen currency, and the category axis has one entry. With one such receivable, the chart is
    // a single bar of four segments.
    for (int bucket = 0; bucket < AgeingCount; ++bucket) {
        auto *set = barSet(AgeingCaption(bucket), AgeColours[bucket]);
        for (const TOverviewReceivable &r : m_overview.piutang)
            if (r.kodeUang == code) {
                *set << r.umur[std::size_t(bucket)].toDouble();
            }
        series->append(set);
    }
    for (const TOverviewReceivable &r : m_overview.piutang)
        rows.push_back({r.kodeUang, money(r.peserta), money(r.mitra), money(r.total()), money(r.titipan),
                        money(r.umur[umBelumJatuhTempo]), money(r.umur[umSampai30]), money(r.umur[umSampai90]), money(r.umur[umLebih90])});
    // With an empty currency box, the category reads "-" and the title gets no currency suffix.
    setChart(charts[pgPiutang], pageTitle(pgPiutang) + (code.isEmpty() ? QString() : QStringLiteral(" - ") + code), series,
             {code.isEmpty() ? QStringLiteral("-") : code});
    fillTable(tables[pgPiutang],
              {QStringLiteral("Uang"), QStringLiteral("Peserta"), QStringLiteral("Mitra"), QStringLiteral("Total"), QStringLiteral("Titipan"),
               AgeingCaption(0), AgeingCaption(1), AgeingCaption(2), AgeingCaption(3)},
              rows);
}

void TfrmRingkasan::drawPayments()
{
    auto *set = barSet(QStringLiteral("Pembayaran (%1)").arg(m_overview.kodeUangAcuan), Dark);
    QStringList weeks;
    std::vector<QStringList> rows;
    // The total is summed in Decimal from the week figures, while the bars use their double
    // values.
    Decimal total;
    int count = 0;
    for (const TOverviewWeek &w : m_overview.pembayaran) {
        *set << w.jumlahAcuan.toDouble();
        weeks << shortDay(w.senin);
        rows.push_back({FormatDateID(QStringLiteral("dd MMM yyyy"), w.senin), QString::number(w.transaksi), money(w.jumlahAcuan)});
        total += w.jumlahAcuan;
        count += w.transaksi;
    }
    rows.push_back({QStringLiteral("Jumlah"), QString::number(count), money(total)});
    auto *series = new QBarSeries();
    series->append(set);
    setChart(charts[pgPembayaran], pageTitle(pgPembayaran), series, weeks);
    fillTable(tables[pgPembayaran],
              {QStringLiteral("Minggu mulai"), QStringLiteral("Transaksi"), QStringLiteral("Jumlah (%1)").arg(m_overview.kodeUangAcuan)}, rows);
}

void TfrmRingkasan::drawDepartures()
{
    auto *terdaftar = barSet(QStringLiteral("Pendaftar"), Dark);
    auto *quota = barSet(QStringLiteral("Kuota"), Light, Qt::Dense3Pattern);
    QStringList names;
    std::vector<QStringList> rows;
    for (const TOverviewDeparture &d : m_overview.keberangkatan) {
        *terdaftar << d.terdaftar;
        *quota << d.quota;
        // Names longer than 18 characters are cut to 17 plus an ellipsis. A 25-character name
        // becomes an 18-character label; the table keeps the full name.
        names << (d.nama.size() > 18 ? d.nama.left(17) + QStringLiteral("…") : d.nama);
        rows.push_back({d.nama, FormatDateID(QStringLiteral("dd MMM yyyy"), d.berangkat), QString::number(d.terdaftar),
                        QString::number(d.quota), QString::number(d.quota - d.terdaftar)});
    }
    auto *series = new QBarSeries();
    series->append(terdaftar);
    series->append(quota);
    setChart(charts[pgKeberangkatan], pageTitle(pgKeberangkatan), series, names);
    fillTable(tables[pgKeberangkatan],
              {QStringLiteral("Paket"), QStringLiteral("Berangkat"), QStringLiteral("Pendaftar"), QStringLiteral("Kuota"), QStringLiteral("Sisa")},
              rows);
}

void TfrmRingkasan::drawCash()
{
    const QString code = cboUangKas->currentText();
    auto *set = barSet(QStringLiteral("Saldo %1").arg(code), Dark);
    QStringList holders;
    std::vector<QStringList> rows;
    for (const TOverviewCash &k : m_overview.kas) {
        // The table keeps every holder in every currency. Only rows in the chosen currency reach
        // the chart.
        rows.push_back({k.nama, k.jenis, k.kodeUang, money(k.saldo)});
        if (k.kodeUang != code)
            continue;
        *set << k.saldo.toDouble();
        holders << (k.nama.size() > 18 ? k.nama.left(17) + QStringLiteral("…") : k.nama);
    }
    auto *series = new QBarSeries();
    series->append(set);
    setChart(charts[pgKas], pageTitle(pgKas), series, holders);
    fillTable(tables[pgKas], {QStringLiteral("Penyimpan"), QStringLiteral("Jenis"), QStringLiteral("Uang"), QStringLiteral("Saldo")}, rows);
}

void TfrmRingkasan::printPage(QPainter &painter, const QRect &area, int index)
{
    painter.save();
    QFont title(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    QFont text(QStringLiteral("DejaVu Sans"), 8);
    painter.setFont(title);
    // The title font's height sets both the header lines and the gaps around the chart.
    const int line = painter.fontMetrics().height();
    painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft, CompanySetting[cpNama]);
    painter.drawText(QRect(area.left(), area.top() + line, area.width(), line), Qt::AlignLeft, pageTitle(index));
    // Two header lines plus half a line of space.
    const int top = area.top() + 2 * line + line / 2;
    // The chart on the upper part, its table below, both on the one page.
    const QRect chartArea(area.left(), top, area.width(), (area.height() - top + area.top()) * 55 / 100);
    // The chart as drawn on the screen, scaled to the area and centred.
    QChartView *view = charts[std::size_t(index)];
    const QSize drawn = view->size().scaled(chartArea.size(), Qt::KeepAspectRatio);
    const QRect target(chartArea.left() + (chartArea.width() - drawn.width()) / 2, chartArea.top(), drawn.width(), drawn.height());
    view->render(&painter, target);
    painter.setFont(text);
    const QFontMetrics fm = painter.fontMetrics();
    const int rowHeight = fm.height() + 4;
    QTableWidget *table = tables[std::size_t(index)];
    const int columns = table->columnCount();
    // A table with no columns prints only the chart, and the width division below is never
    // reached.
    if (columns == 0) {
        painter.restore();
        return;
    }
    // Columns share the width equally, each losing 6 pixels as a gap on its right.
    const int width = area.width() / columns;
    int y = chartArea.bottom() + line;
    auto cell = [&](int c, const QString &value, bool bold) {
        QFont f = text;
        f.setBold(bold);
        painter.setFont(f);
        const QRect r(area.left() + c * width, y, width - 6, rowHeight);
        painter.drawText(r, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, value);
    };
    for (int c = 0; c < columns; ++c)
        cell(c, table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString(), true);
    painter.drawLine(area.left(), y + rowHeight, area.right(), y + rowHeight);
    y += rowHeight + 2;
    // Rows stop once the next would cross the bottom edge; the rest are left off the sheet.
    for (int r = 0; r < table->rowCount() && y + rowHeight < area.bottom(); ++r) {
        for (int c = 0; c < columns; ++c)
            cell(c, table->item(r, c) ? table->item(r, c)->text() : QString(), false);
        y += rowHeight;
    }
    painter.restore();
}

void TfrmRingkasan::printTo(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&printer);
    // The painter's origin is the printable area's corner, so the page rectangle starts at 0,0
    // with the printable size.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect page(0, 0, area.width(), area.height());
    // Each page after the first starts a new sheet.
    for (int index = 0; index < PageCount; ++index) {
        if (index > 0)
            printer.newPage();
        printPage(painter, page, index);
    }
}

void TfrmRingkasan::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Cetak Ringkasan"));
    // printTo runs each time the preview asks for pages, for example after a layout change in the
    // dialog.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter *p) { printTo(*p); });
    preview.exec();
}

void ShowRingkasan()
{
    auto *form = ShowListForm<TfrmRingkasan>(miRingkasan);
    // A form whose overview already has a reference currency keeps its figures. Only an empty one
    // loads.
    if (form && form->overview().kodeUangAcuan.isEmpty())
        form->reload();
}
