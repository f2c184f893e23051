#pragma once

#include "accounting/BayarBiayaService.h"
#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLineGrid;
class QTimeEdit;
class QToolButton;
class QVBoxLayout;

// "Bayar Pengeluaran": one payment of an outside-expense kind out of a cash
// holder, spread over the registrations of a package that have not had the
// kind paid yet. Saving runs SaveBayarBiaya; a refused or failed save keeps
// everything the user entered.
class TfrmTransBayarBiayaLuar : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransBayarBiayaLuar(QWidget *parent = nullptr);

    QGroupBox *grpData = nullptr;  // "Data Bayar Pengeluaran "
    QDateEdit *dtpTanggal = nullptr;
    QTimeEdit *dtpJam = nullptr;
    QToolButton *btnJam = nullptr;
    TSearchField karyawan;      // edtKaryawan
    QLineEdit *edtKeterangan = nullptr;
    TSearchField biayaLuar;     // edtBiayaLuar
    QLineEdit *edtNota = nullptr;
    MoneyEdit *edtNominal = nullptr;
    QLabel *lblUang = nullptr;
    QComboBox *cbxKeRekening = nullptr;
    QGroupBox *grpPeserta = nullptr;  // "Data Peserta "
    QPushButton *btnCariPeserta = nullptr;
    TLineGrid *grdPeserta = nullptr;
    TLineModel<TBayarPerJamaah> *peserta = nullptr;
    QLineEdit *edtTotalBayar = nullptr;
    QLabel *lblUangTotal = nullptr;
    QLineEdit *edtKurs = nullptr;

    // What the form would save.
    TBayarBiayaInput input() const;
    // The expense kind chosen (as the picker's choice does).
    void setBiayaLuar(const TBiayaLuarInfo &kind);
    // The participants of a package (as the package picker's choice does).
    void loadPeserta(qint64 idPaket);
    Decimal totalBayar() const { return m_total; }
    // The read-only view of a stored payment.
    void setReadOnlyView();

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    // "Data Bayar Pengeluaran": date and time, employee, note, cost kind, receipt number, amount, cash holder.
    void buildData(QVBoxLayout *layout);
    // "Data Peserta": the pilgrims a per-pilgrim cost is paid for.
    void buildPeserta(QVBoxLayout *layout);
    // The rate and the total paid.
    void buildSummary(QVBoxLayout *layout);
    void fillKas(const QString &kodeUang);
    void kasChanged();
    void updateTotal();
    void setCurrency(const QString &kodeUang);
    void showPeserta(bool show);
    void cariPaket();

    TBiayaLuarInfo m_biaya;
    QString m_kodeUang;
    Decimal m_kurs;
    Decimal m_total;
    int m_versi = -1;              // the version of the stored payment loaded
    std::vector<TKasPenyimpan> m_kas;
};

// Opens an empty payment (insert right of the payment menu) or a stored one
// (edit right); after a save "Data BiayaLuar tersimpan" shows and the
// callback runs, and with a callback the form then closes.
int ShowBayarBiayaLuar(const QVariant &idBayarBiaya = QVariant(), const std::function<void()> &afterSaved = {});
// The read-only view of a stored payment, at the bottom right of the screen.
void ViewBayarBiayaLuar(const QVariant &idBayarBiaya);
