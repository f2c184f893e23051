#pragma once

#include "forms/FormData.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "partners/PiutangAgen.h"

class QCheckBox;
class QPushButton;
class QTableView;

// "Data Piutang Agen/Sales": per partner and package what is still owed
// and held, per participant and per package, as texts per currency; the
// filters work on the rows read; below, the payments behind the selected
// row, with "Ubah Angsuran" and "Hapus Detail Angsuran Terakhir" for both
// kinds (the latter deleting a posted payment's journal too).
class TfrmDataAgenPiutang : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataAgenPiutang(QWidget *parent = nullptr);

    QCheckBox *chkSemuaMitra;
    TSearchField agen;
    QCheckBox *chkTampilkanLunas;
    QTableView *grdPerPeserta;
    QTableView *grdPerPaket;
    QPushButton *btnAngsuran;
    QPushButton *btnUbahPerPeserta;
    QPushButton *btnHapusPerPeserta;
    QPushButton *btnUbahPerPaket;
    QPushButton *btnHapusPerPaket;

    void applyFilter();
    void showDetail();
    void ubahPerPeserta();
    void ubahPerPaket();
    void hapusPerPeserta();
    void hapusPerPaket();

    TLineModel<TPembayaranMitra> *perPeserta() const { return m_perPeserta; }
    TLineModel<TPembayaranMitra> *perPaket() const { return m_perPaket; }

private:
    const TPembayaranMitra *selected(QTableView *grid, TLineModel<TPembayaranMitra> *model) const;
    void refreshAll();

    QVariant m_idAgen;
    TLineModel<TPembayaranMitra> *m_perPeserta;
    TLineModel<TPembayaranMitra> *m_perPaket;
};

void ShowDataAgenPiutang();
