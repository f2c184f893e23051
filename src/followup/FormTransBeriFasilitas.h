#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "followup/HandoverService.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TLineGrid;
class TPendaftaranPesertaWidget;

// "Pemberian Fasilitas": a handover of the goods a registration is still
// entitled to. The grid shows each facility line with what is entitled,
// handed over so far, what remains and the stock; "Qty Diberikan" starts at
// 0 and takes this handover's quantity. Saving (SavePemberianFasilitas)
// checks each line against what remains and the stock on locked rows; a
// ticked "Cetak Nota" prints the handover receipt after the commit. The
// read-only view (ViewFasilitasPendaftaran) shows a registration's lines
// and prints its goods receipt with Ctrl+P.
class TfrmTransBeriFasilitas : public TfrmTransaksi
{
    Q_OBJECT
public:
    enum Column { ColNama, ColQty, ColSudah, ColSisa, ColDiberikan, ColStok };

    explicit TfrmTransBeriFasilitas(QWidget *parent = nullptr);

    QGroupBox *grpPemberian;
    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TPendaftaranPesertaWidget *grpDaftar;
    TSearchField pendaftaran;
    TLineGrid *grdFasilitas;
    QCheckBox *chkCetakNota;
    QAction *_PrintTerima;
    QAction *_LayoutNota;
    TLineModel<TPemberianFasilitasLine> *lines;

    // Shows the registration and its facility lines.
    void loadRegistration(qint64 idPendaftaran);
    TPemberianFasilitasInput input() const;
    void setRegistrationKey(const QVariant &id) { m_idPendaftaran = id; }
    // The read-only view of the registration's facility lines.
    void showView(qint64 idPendaftaran);

protected:
    void _OnClearForm() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The facilities of the package: given so far, left, given now (checked as typed), in stock.
    void buildLines();
    // "Cetak Tanda Terima" of the registration and "Layout Nota".
    void buildPrintActions();
    void pickRegistration(const QString &text);

    QString m_nomorUsulan;
    QVariant m_idPendaftaran;     // given by the opener
    qint64 m_savedId = 0;
    bool m_printAfterSave = false;
};

// Opens the handover form (menu 7, insert right) for a new handover, of the
// given registration when there is one; modal. With a callback the form
// closes after the save and the callback runs.
int ShowTransBeriFasilitas(const QVariant &idPendaftaran = QVariant(), const std::function<void()> &afterSaved = {});
// The registration's facility lines, read-only.
int ViewFasilitasPendaftaran(const QVariant &idPendaftaran);
