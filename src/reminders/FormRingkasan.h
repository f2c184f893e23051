#pragma once

#include "forms/FormBase.h"
#include "reminders/Overview.h"

#include <array>

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// "Ringkasan": the agency at a glance for its owner. A page per chart,
// each drawn with Qt Charts beside its numbers as a table, with its own
// period: registrations per month this year against the last, the open
// receivables per currency and their ageing, the payments per week in
// the reference currency, the departures of the coming days against
// their quota, and the cash per holder. Each page prints on one sheet;
// the colours stay apart in grey print.
class TfrmRingkasan : public TfrmBase
{
    Q_OBJECT
public:
    enum Page { pgPendaftaran, pgPiutang, pgPembayaran, pgKeberangkatan, pgKas, PageCount };

    explicit TfrmRingkasan(QWidget *parent = nullptr);

    // Reads every figure for the periods chosen and draws the pages.
    void reload();
    const TOverview &overview() const { return m_overview; }
    QString pageTitle(int page) const;

    // Every page on its own sheet of the printer (a PDF file or paper).
    void printTo(QPrinter &printer);
    void printPreview();

    QTabWidget *pgcRingkasan;
    QSpinBox *spnTahun;
    QDateEdit *dtpUmurPer;
    QComboBox *cboUangPiutang;
    QDateEdit *dtpBayarDari;
    QDateEdit *dtpBayarSampai;
    QSpinBox *spnHariBerangkat;
    QDateEdit *dtpKasPer;
    QComboBox *cboUangKas;
    QPushButton *btnMuat;
    QPushButton *btnCetak;
    std::array<QChartView *, PageCount> charts{};
    std::array<QTableWidget *, PageCount> tables{};

private:
    QWidget *page(int index, QWidget *controls);
    void drawRegistrations();
    void drawReceivables();
    void drawPayments();
    void drawDepartures();
    void drawCash();
    void printPage(QPainter &painter, const QRect &area, int page);

    TOverview m_overview;
};

// Opens the overview (view right of "Ringkasan").
void ShowRingkasan();
