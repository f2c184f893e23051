#pragma once

#include "forms/FormDataTrans.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "registration/RegistrationList.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QToolBar;
class TAllOrOneFilter;
class TLineGrid;

// "Data Pendaftaran": the direct registrations that are not cancelled, with
// the option panel's status filters, a detail panel (the amounts owed per
// currency and the status boxes of the selected row) and a tool bar that
// opens what follows a registration: its passport, facility handover,
// installments, and the SISKOPATUH and SUKET prints. The elimination list
// (TfrmDataEliminasiPeserta) is the same list over the registrations close
// to departure or with documents missing.
class TfrmDataPendaftaran : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataPendaftaran(QWidget *parent = nullptr);

    struct TBiayaLine
    {
        QString kodeUang;
        Decimal biaya;
    };

    QComboBox *cmbTampilkan = nullptr;   // "Filter tanggal", "Abaikan tanggal"
    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QComboBox *cmbPaspor;
    QComboBox *cmbFasilitas;
    QComboBox *cmbPembayaran;
    QComboBox *cmbPenjadwalan = nullptr;
    QComboBox *cmbKeberangkatan = nullptr;
    QToolBar *tbrFollowUp;
    QAction *_DataPaspor;
    QAction *_BeriFasilitas;
    QAction *_Angsur;
    QAction *_DetailAngsur;
    QAction *_Siskopatuh = nullptr;
    QAction *_PindahPaket = nullptr;   // the registration list only
    QAction *_SiskopatuhExcel = nullptr;
    QAction *_Suket = nullptr;
    QAction *_CetakInvoice = nullptr;
    QAction *_LayoutInvoice = nullptr;
    QFrame *pnlSuket = nullptr;
    QLineEdit *edtNoSuket = nullptr;
    TLineGrid *grdBiaya;
    QCheckBox *chkLunas;
    QCheckBox *chkPaspor;
    QCheckBox *chkJadwal;
    QCheckBox *chkBerangkat;
    QCheckBox *chkFasilitas;

    // The filter of the option panel as the list statement takes it.
    TPendaftaranListFilter filter() const;
    QVariant currentId() const;
    bool eliminasi() const { return m_eliminasi; }

protected:
    // The elimination list builds on this one.
    TfrmDataPendaftaran(bool eliminasi, QWidget *parent);

    void _FilterExecute() override;
    void _RefreshExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _LihatExecute() override;
    void _DeleteExecute() override;
    void _ReprintExecute() override;
    void _LayoutNotaExecute() override;
    void refreshKeepingPlace();
    // Refuses a cancelled row ("Pendaftaran sudah dibatalkan").
    void requireOpenRow() const;

private:
    void build();
    void buildFilters();
    void buildDetail();
    void buildToolBar();
    void applyCondition();
    void showDetail();
    void tampilkanChanged();
    void printInvoice(int mode);
    void printSuket(int mode);
    void printSiskopatuh();
    void saveSiskopatuh();
    void beriFasilitas();

    bool m_eliminasi = false;
    TLineModel<TBiayaLine> *m_biaya = nullptr;
};

// The registration list as a window of the main window (view right of menu 3).
void ShowDataPendaftaran();
