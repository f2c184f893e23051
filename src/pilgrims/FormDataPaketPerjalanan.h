#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"
#include "units/Decimal.h"

#include <QDate>
#include <QVariant>
#include <memory>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TKxGrid;
class TLineGrid;
class TPaketMaskapaiModel;

// The travel packages: price and currency, kind, room type, quota, planned
// departure and return, and the airlines of the legs, saved together by
// SavePaket (one transaction, the airlines under the package's own id);
// under the list the goods each pilgrim of the package receives, which the
// facilities form changes.
class TfrmDataPaketPerjalanan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataPaketPerjalanan(QWidget *parent = nullptr);
    ~TfrmDataPaketPerjalanan() override;

    QCheckBox *chkBerangkat;       // "Tampilkan yang sudah berangkat"
    QCheckBox *chkTidakAktif;      // "Tampilkan data tidak aktif"
    TKxGrid *dbgFasilitas;
    QPushButton *btnFasilitas;

    QLineEdit *edtNama;
    QPlainTextEdit *edtDeskripsi;
    QLineEdit *edtLamaWaktu;
    QCheckBox *chkNonAktif;
    QPlainTextEdit *edtAirlines;
    QPlainTextEdit *edtAkomodasi;
    MoneyEdit *edtHarga;
    QComboBox *cmbUang;
    TSearchField jnsPaket;
    QSpinBox *spnQuota;
    QCheckBox *chkSudahBerangkat;
    TSearchField tipeKamar;
    QDateEdit *dtpBerangkat;
    QDateEdit *dtpPulang;
    TLineGrid *grdMaskapai;
    TPaketMaskapaiModel *maskapai;
    QPushButton *btnTambahMaskapai;
    QPushButton *btnHapusMaskapai;

    // Applies the two check boxes to the list.
    void applyFilter();
    // Opens the facilities form of the current package.
    void editFasilitas();

protected:
    void focusFirstField() override;
    void stateChanged() override;
    void _RefreshExecute() override;

private:
    void buildListExtras();
    void buildDetail();
    void takePendingAirline();
    void loadMaskapai();
    void loadFasilitasGrid();
    void updateLamaWaktu();
    QVariant currentId() const;

    std::unique_ptr<TKxDataset> m_fasilitas;
};

// The picked package; a null id when nothing was picked.
struct TDataPaketPerjalanan
{
    QVariant id;
    QString nama;
    QString deskripsi;
    QString jnsPaket;        // kind name
    QString kodeUang;
    QString lamaWaktu;
    Decimal harga;
    Decimal kursJual;        // selling rate of the package's currency
    QDate blnThnBerangkat;
    int bulanKe = 0;
    int quota = 0;
    QVariant idTipeKamar;

    bool assigned() const { return !id.isNull(); }
};

// The package list as a window of the main window (view right of menu 25).
void ShowDataPaketPerjalanan();
// Pick dialog: a search text, or "NewData" to start a new package at once.
bool CariPaketPerjalanan(const QString &text, TDataPaketPerjalanan &result);
TDataPaketPerjalanan CariPaketPerjalanan(const QString &text);
