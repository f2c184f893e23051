#pragma once

#include "departure/JadwalService.h"
#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TLineGrid;
class QTimeEdit;
class QVBoxLayout;

// "Form Penjadwalan": the departure and return of one package with their
// flights, its quota, the hotel of each night and the participants'
// seats, saved by SaveJadwal in one transaction. A package that has left
// opens read-only.
class TfrmTransJadwal : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransJadwal(QWidget *parent = nullptr);

    // Empty rows the hotel grid offers for new nights.
    static constexpr int EmptyNightRows = 20;

    TSearchField paket;
    QGroupBox *grpJadwal;
    QDateEdit *dtpBerangkat;
    QTimeEdit *tmBerangkat;
    QPushButton *btnJamBerangkat;
    QDateEdit *dtpPulang;
    QTimeEdit *tmPulang;
    QPushButton *btnJamPulang;
    QLineEdit *edtPesawatBerangkat;
    QLineEdit *edtPesawatPulang;
    QSpinBox *spnQuota;
    QLineEdit *edtTerisi;
    QLabel *lblQuota;
    TLineGrid *grdHotel;
    TLineGrid *grdPeserta;
    QCheckBox *chkCetak;
    TLineModel<TJadwalHotel> *hotel;
    TLineModel<TJadwalPeserta> *peserta;

    qint64 idPaket() const { return m_idPaket; }
    bool readOnly() const { return m_readOnly; }
    // Shows the package (its schedule, nights and participants).
    void loadPaket(qint64 idPaket);
    // The form's input as the service takes it.
    TJadwalInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The schedule's hotels and its pilgrims.
    void buildModels();
    // The schedule: departure, return, flights, quota and its fill.
    void buildSchedule(QVBoxLayout *layout);
    // The hotel and pilgrim grids and the print box.
    void buildGrids(QVBoxLayout *layout);
    void setReadOnly(bool on);
    void updateQuotaHint();
    // The date a night picked on an undated row gets.
    QDate nextNight(const TJadwalHotel &line) const;

    qint64 m_idPaket = 0;
    int m_terisi = 0;
    bool m_readOnly = false;
    QVariant m_idPesawatBerangkat;
    QVariant m_idPesawatPulang;
};

// Opens the scheduling form modally for a package (edit right of the
// schedule menu) or empty (insert right). With a callback the form runs it
// after a save and closes; without one it clears itself for the next
// package.
int ShowTransJadwal(const QVariant &idPaket, const std::function<void()> &afterSaved = {}, QWidget *owner = nullptr);
