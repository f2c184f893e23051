#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "partners/FeeService.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QVBoxLayout;
class TLineGrid;

// "Fee Marketing": the registrations not yet counted for a fee, gathered
// by package or by registration date ("Proses"), each with the fee of its
// employee and of its partner typed in; lines may be deleted (their
// numbers leave gaps), posted lines stay as they are. Saved by
// SaveFeeMarketing (number kind 26).
class TfrmTransFeeMarketing : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransFeeMarketing(QWidget *parent = nullptr);

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QPlainTextEdit *mmoKeterangan;
    QRadioButton *rbPaket;         // rgBerdasarkan item 0
    QRadioButton *rbTanggal;       // item 1
    QWidget *pnlPaket;
    TSearchField paketPerjalanan;  // edtPaketPerjalanan
    QWidget *pnlTanggal;
    QDateEdit *dtp1;
    QDateEdit *dtp2;
    QPushButton *btnProses;
    TLineGrid *grdFee;
    QPushButton *btnHapusBaris;
    QLabel *lblFooter;
    QCheckBox *chkNota;
    TLineModel<TFeeLine> *lines;

    void proses();
    void updateFooter();
    TFeeMarketingInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The fee lines: the registrations with their fees and memo.
    void buildLines();
    // The date and note, and what the proposal is made by (a package or a registration period).
    void buildHead(QVBoxLayout *outer);
    // The fee grid with its row removal, print box and footer.
    void buildGrid(QVBoxLayout *outer);
    qint64 m_savedId = 0;
    void berdasarkanChanged();

    QVariant m_idPaket;
    QString m_nomor;
    int m_versi = -1;              // the version of the stored payout loaded
    QString m_nomorUsulan;
};

int ShowTransFeeMarketing(const QVariant &id, const std::function<void()> &afterSaved = {});
// The payout read-only, on top, at the bottom right of the screen.
void ViewFeeMarketing(const QVariant &id);
