#pragma once

#include "forms/FormBase.h"
#include "agencyreports/LapCatalogue.h"

#include <functional>
#include <memory>

class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ReportDataSource;
class TDateRangePanel;
class TKxDataset;
class TKxReport;
class TLapFilterWidget;

// The report filter form: a family of reports of the catalogue offered by
// "Pilih Laporan", the option panels of the chosen report in a fold-out
// panel at the left, and the preview inside the data panel at the right.
// Each descendant brings its family (TfrmLapCS, TfrmLapAgen ...) and its
// own option panels.
class TfrmLap : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmLap(TLapForm family, QWidget *parent = nullptr);
    ~TfrmLap() override;

    // ---- controls
    QFrame *pnlOption;
    QToolButton *btnFold;
    QPushButton *btnPilihan;  // "Pilih Laporan"
    QMenu *pmLaporan;
    TDateRangePanel *pnlOptTanggal;
    QDateEdit *dtp1;
    QDateEdit *dtp2;
    TLapFilterWidget *pnlOptKota = nullptr;
    TLapFilterWidget *pnlOptPaket = nullptr;
    TLapFilterWidget *pnlOptPeserta = nullptr;
    TLapFilterWidget *pnlOptAgen = nullptr;
    QPushButton *btnPratinjau;
    QPushButton *btnLayout;
    QFrame *pnlData;          // the preview's host

    // ---- actions
    QAction *_ThisMonth;
    QAction *_PrevMonth;
    QAction *_NextMonth;
    QAction *_Today;
    QAction *_PrevDay;
    QAction *_NextDay;
    QAction *_PrepareDataset; // "Prepare"
    QAction *_Cetak;          // "Pratinjau"
    QAction *_Layout;         // "Layout"

    TLapForm family() const { return m_family; }
    TKxReport *report() const { return m_report; }
    // Index of the chosen pop-up entry; -1 before any.
    int chosenReport() const { return m_chosen; }
    const TLapEntry *chosenEntry() const;
    QString reportName() const { return m_reportName; }
    // The rows of the last preparation, as the report gets them.
    std::shared_ptr<const ReportDataSource> reportRows() const { return m_rows; }
    // The dataset of the "Company" rows of the last preparation.
    TKxDataset *companyDataset() const { return m_company.get(); }

    // Choosing a pop-up entry: records it, names it, shows exactly its
    // option panels and ticks every "Semua" again.
    void chooseReport(int index);
    // The filters as they stand.
    TLapInput input() const;

    // ---- operations for the descendants
    void OpenReportSQL(const QString &sql);
    void OpenReportProc(const QString &name, const QVariantList &params);
    void UseReportDataset(std::shared_ptr<const ReportDataSource> table);
    void SetReportFile(const QString &path);
    void SetReportAlias(const QString &alias);
    void SetReportName(const QString &caption);

    // Runs the actions' work directly (the actions run them guarded).
    void prepareDataset();
    void preview();
    void layout();

protected:
    // The base part of every preparation (variables and the company rows),
    // then the report's own: alias, required filters, template and main
    // dataset from the catalogue. Descendants extend it.
    virtual void _PrepareDatasetExecute();
    // Descendants add the filters of their own panels.
    virtual void fillInput(TLapInput &in) const;

    // Adds an option panel shown for the reports with that panel bit.
    void addOptionPanel(QWidget *panel, unsigned bit);
    TLapFilterWidget *addFilterPanel(TLapPanel panel, const QString &name, const QString &semuaText,
                                     std::function<bool(QVariant &, QString &)> picker);
    QWidget *optionArea() const { return m_optionArea; }

    void closeButtonClicked() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOptionPanel();
    void buildMenu();
    void openMainDataset(const TLapDataset &dataset);
    void setOptionPanelOpen(bool open);
    void showPreviewHint(bool show);
    void runBusy(QAction *action, const std::function<void()> &work);

    TLapForm m_family;
    TKxReport *m_report;
    std::unique_ptr<TKxDataset> m_query;
    std::unique_ptr<TKxDataset> m_proc;
    std::unique_ptr<TKxDataset> m_company;
    std::shared_ptr<const ReportDataSource> m_rows; // what the report prints
    QWidget *m_optionArea;
    QWidget *m_optionButtons;
    QLabel *m_hint;
    std::vector<std::pair<QWidget *, unsigned>> m_panels;
    int m_chosen = -1;
    QString m_reportName;
    bool m_optionOpen = true;
    bool m_shown = false;
    bool m_closeAfterRun = false;
};

// Opens a report form in the main window's child-window area: refuses
// with "Anda tidak diperkenankan mengakses menu ini" (abort) without the
// print right of the family's menu index, keeps one form per class (an
// open one is brought to the front), opens it maximized unless another
// child window is shown otherwise.
TfrmLap *OpenLapForm(TLapForm family, const std::function<TfrmLap *()> &create);
