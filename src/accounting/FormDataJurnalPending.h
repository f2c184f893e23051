#pragma once

#include "accounting/PendingJournals.h"
#include "forms/FormDataTrans.h"

class QButtonGroup;
class QGroupBox;
class QMenu;
class QProgressBar;
class QRadioButton;
class QToolButton;

// "Data Jurnal": the transactions of one source kind that are not (or are)
// posted to the accounting database, posted one by one ("Posting") or all
// listed at once ("Posting SEMUA data", which "Berhenti" stops after the
// current row, keeping what was posted). It connects the accounting
// database and refreshes the account settings when it opens, and
// disconnects it when it closes.
class TfrmDataJurnalPending : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataJurnalPending(QWidget *parent = nullptr);
    ~TfrmDataJurnalPending() override;

    QToolButton *btnSumber = nullptr;  // "Pilih sumber transaksi"
    QMenu *pmSumber = nullptr;
    QGroupBox *rgOptFilter = nullptr;  // "Tampilkan data "
    QRadioButton *rbBelumPerTanggal = nullptr;
    QRadioButton *rbSudahPerTanggal = nullptr;
    QRadioButton *rbSemuaBelum = nullptr;
    QButtonGroup *grpFilter = nullptr;
    QPushButton *btnPosting = nullptr;
    QPushButton *btnPostingSemua = nullptr;
    QPushButton *btnBerhenti = nullptr;
    QProgressBar *pbProses = nullptr;
    QAction *_Posting = nullptr;
    QAction *_PostingSemua = nullptr;

    int sourceKind() const { return m_kind; }
    // Chooses a source kind (the menu's entries do this).
    void setSource(int kind);
    // 0 unposted by date, 1 posted by date, 2 every unposted row.
    void setDisplayChoice(int choice);
    // The parameters of the list as they stand.
    TPendingJournalFilter filter() const { return m_filter; }
    bool running() const { return m_running; }

    // "Posting" of the current row; true when it was posted.
    bool postCurrent();
    // "Posting SEMUA data"; the number of rows posted.
    int postAll();
    // "Berhenti": the batch stops after the row being posted.
    void requestStop() { m_stopRequested = true; }

    // Runs when the list has been shown (the opener calls it): connects
    // the accounting database and refreshes the account settings.
    void connectAccounting();

protected:
    void _FilterExecute() override;
    void updateActions() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildOptions();
    TPendingJournalFilter wantedFilter() const;
    void parametersChanged();

    int m_kind = 0;
    TPendingJournalFilter m_filter;
    bool m_running = false;
    bool m_stopRequested = false;
};

// Opens the list (view right of the pending-journal menu) with its first
// source.
void ShowDataJurnalPending();
