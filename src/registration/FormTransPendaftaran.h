#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "payments/LedgerBalance.h"
#include "registration/RegistrationService.h"

#include <functional>

class MoneyEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QToolButton;
class TLineGrid;
class TPendaftarWarisWidget;

// "Form Pendaftaran": one pilgrim on one package with what he owes per
// currency, the goods handed over at once, the heirs, the latest passport
// and other terms. The registration service checks and saves it; then the
// goods receipt (document 15) prints and the down payment is taken.
//
// The partner registration shows the partner field (showMitra) and gives
// the form its partner picker (mitraPicker); everything else is shared.
class TfrmTransPendaftaran : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransPendaftaran(bool showMitra = false, QWidget *parent = nullptr);

    // The partner picker of the partner registration: search text in, the
    // partner's id and name out, true when one was picked.
    std::function<bool(const QString &, QVariant &, QString &)> mitraPicker;

    // What the partner registration adds (the partners' screens set it):
    // its panel under the head, the booking's price for the package, the
    // package's facilities for everybody, its own save (the booking's
    // question first), whether the down payment follows, and what it
    // shows on loading and clearing. Unset hooks keep the registration's
    // own behaviour.
    struct TMitraHooks
    {
        QWidget *panel = nullptr;
        std::function<void(const QVariant &idAgen, const QVariant &idPaket, QString &kodeUang, Decimal &harga)> hargaPaket;
        std::function<std::vector<TPendaftarFasilitas>(const QVariant &idPaket)> fasilitas;
        std::function<TSavedPendaftaran(TKxConnection &, const TPendaftaranInput &)> save;
        std::function<bool()> uangMuka;
        std::function<void(const TPendaftaranData &)> loaded;
        std::function<void()> cleared;
        std::function<void(const QVariant &idAgen)> mitraChanged;
    };
    void setMitraHooks(const TMitraHooks &hooks);

    // Read-only: a stored registration shown, nothing changed.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return viewOnly(); }
    // The registration last saved (0 before any save).
    qint64 savedId() const { return m_saved.id; }
    // The input the save would receive now.
    TPendaftaranInput input() const;

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QToolButton *btnSekarang;
    QLineEdit *edtNomor;
    TSearchField karyawan;
    QLabel *lblMitra;
    TSearchField mitra;
    QCheckBox *chkTanpaUangMuka;
    QCheckBox *chkBuatPaspor;
    QPushButton *btnOnline;
    QTabWidget *pgcPendaftaran;
    // pilgrim and package
    TSearchField peserta;
    QToolButton *btnPesertaBaru;
    QLineEdit *edtNama;
    QLineEdit *edtAlamat;
    QLineEdit *edtTelp;
    QLineEdit *edtHp;
    QCheckBox *chkPembimbing;
    QCheckBox *chkPernahHaji;
    QSpinBox *spnTahunHaji;
    QComboBox *cmbHubungan;
    TSearchField paket;
    QLineEdit *edtDeskripsi;
    QLineEdit *edtWaktu;
    QLabel *lblUangPaket;
    MoneyEdit *edtHargaPaket;
    QLineEdit *edtJenisPaket;
    QComboBox *cmbTipeKamar;
    QComboBox *cmbBulan;
    QSpinBox *spnTahun;
    QLineEdit *edtTgl;
    // passport
    TLineGrid *grdPaspor;
    // costs
    QWidget *tabBiaya;
    QLabel *lblUangBiaya;
    MoneyEdit *edtBiayaPaket;
    MoneyEdit *edtKurs;
    QToolButton *btnKurs;
    TLineGrid *grdBiaya;
    QTableView *grdTotal;
    QLabel *lblKonversi;
    // facilities, heirs, terms
    TLineGrid *grdFasilitas;
    TPendaftarWarisWidget *waris;
    QPlainTextEdit *memKetentuan;
    QCheckBox *chkCetak;
    QPushButton *btnLayout;
    QPushButton *btnPindahPaket;   // shown for a stored registration (right 64)
    QAction *_LayoutNota;

    TLineModel<TPendaftarBiayaLain> *biayaLain;
    TLineModel<TPendaftarFasilitas> *fasilitas;
    TLineModel<TPendaftarPaspor> *paspor;
    TLineModel<TTotalBiaya> *totalBiaya;

protected:
    // The totals per currency again from the form ("Total Biaya").
    void hitungTotal();
    void _OnClearForm() override;
    void _OnLoad() override;
    // "Pindah Paket": the transfer form for this registration; closes
    // this form when the transfer was saved.
    void pindahPaket();
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    QWidget *buildHead();
    QWidget *buildPesertaTab();
    QWidget *buildPasporTab();
    QWidget *buildBiayaTab();
    QWidget *buildFasilitasTab();
    void buildModels();
    void showData(const TPendaftaranData &data);
    void pilihPeserta(const QString &text);
    void pilihPaket(const QString &text);
    void ambilOnline();
    void loadFasilitas();
    void pembimbingChanged();
    void emptyLines();
    void layoutNota();
    void kursBerubah();
    Decimal rateOf(const QString &kodeUang) const { return m_rates.of(kodeUang); }

    bool m_showMitra;
    QString m_nomorUsulan;
    QString m_jnsKelamin = QStringLiteral("Laki-laki");
    QVariant m_idPendaftaranOnline;
    QVariant m_idPeserta;
    QVariant m_idPaket;
    int m_versi = -1;                 // the version of the stored registration loaded
    QVariant m_idAgen;
    Decimal m_hargaAsli;          // the package's own price (a guide pays nothing)
    TCurrencyRates m_rates;
    TSavedPendaftaran m_saved;
    TMitraHooks m_mitraHooks;
    QGridLayout *m_headGrid = nullptr;
};

// Opens the registration form (menu 3; 44 for the partner registration):
// a new registration (null id, insert right) or a stored one (edit right).
// Read-only views of registrations are closed first. With a callback the
// form closes after the save and the callback runs (the list refreshes).
int ShowTransPendaftaran(const QVariant &idPendaftaran, bool showMitra = false, const std::function<void()> &afterSaved = {},
                         QWidget *caller = nullptr);

// The registration read-only, on top, at the bottom right of the screen,
// without blocking: the owner's view is reused, or created when create is
// set; views of other owners are closed.
void ViewPendaftaran(QWidget *owner, qint64 idPendaftaran, bool create = true);
