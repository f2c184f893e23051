#pragma once

#include "departure/PemberangkatanService.h"
#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TLineGrid;
class QTimeEdit;
class QVBoxLayout;

// "Form Pemberangkatan": confirms that a group has left, for one package
// ("Paket Perjalanan") or for every package leaving on one day
// ("Keberangkatan"), with the declaration ticked. Saved by
// SavePemberangkatan in one transaction.
class TfrmTransPemberangkatan : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransPemberangkatan(QWidget *parent = nullptr);

    static constexpr int EmptyNightRows = 20;

    QRadioButton *rbKeberangkatan;
    QRadioButton *rbPaket;
    QDateEdit *dtpTanggal;
    TSearchField paket;
    TLineGrid *grdPaket;
    QGroupBox *grpJadwal;
    QDateEdit *dtpBerangkat;
    QTimeEdit *tmBerangkat;
    QDateEdit *dtpPulang;
    QTimeEdit *tmPulang;
    QLineEdit *edtPesawatBerangkat;
    QLineEdit *edtPesawatPulang;
    QSpinBox *spnQuota;
    QLineEdit *edtKeterangan;
    TLineGrid *grdHotel;
    TLineGrid *grdPeserta;
    QCheckBox *chkPernyataan;
    TLineModel<TPaketBerangkat> *pakets;
    TLineModel<TJadwalHotel> *hotel;
    TLineModel<TJadwalPeserta> *peserta;

    bool modeHari() const;
    void setModeHari(bool day);
    // Day mode: the packages leaving that day with their participants and
    // nights.
    void loadHari(const QDate &day);
    // Package mode: the package as the scheduling form shows it.
    void loadPaket(qint64 idPaket);
    TPemberangkatanInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    // The packages found, the schedule's hotels and its pilgrims.
    void buildModels();
    // The schedule: departure, return, flights, quota.
    void buildSchedule(QVBoxLayout *layout);
    // The hotel and pilgrim grids and the statement box.
    void buildGrids(QVBoxLayout *layout);
    void emptyLists();
    void closeOnCancel();

    qint64 m_idPaket = 0;
    bool m_loading = false;
};

// Opens the departure form modally for a package (edit right of the
// departure menu) or empty in day mode (insert right).
int ShowTransPemberangkatan(const QVariant &idPaket, const std::function<void()> &afterSaved = {},
                            QWidget *owner = nullptr);
