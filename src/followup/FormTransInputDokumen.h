#pragma once

#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"
#include "followup/DocumentInputService.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLineGrid;
class TPendaftaranPesertaWidget;

// "Pencatatan Input Dokumen Persyaratan": which requirements apply to a
// registration ("Syarat"), which were handed in ("Diserahkan"), with a
// scanned JPEG each, shown beside the grid for the current row. Saving
// (SaveInputDokumen) replaces the registration's documents by the ticked
// ones, numbered 1..n; a ticked "Cetak Nota" prints the documents receipt.
class TfrmTransInputDokumen : public TfrmTransaksi
{
    Q_OBJECT
public:
    enum Column { ColNama, ColSyarat, ColDiserahkan };

    explicit TfrmTransInputDokumen(QWidget *parent = nullptr);

    TPendaftaranPesertaWidget *grpDaftar;
    TSearchField pendaftaran;
    TLineGrid *grdDokumen;
    QLabel *imgDokumen;
    QPushButton *btnAmbilFoto;
    QPushButton *btnHapusFoto;
    QCheckBox *chkCetakNota;
    TLineModel<TDokumenLine> *lines;

    void loadRegistration(qint64 idPendaftaran);
    // Puts a picture on the current row ("Ambil Foto" after the file
    // dialog); it marks the document handed in.
    void setPicture(const QByteArray &jpeg);
    void clearPicture();
    TInputDokumenInput input() const;
    void setRegistrationKey(const QVariant &id) { m_idPendaftaran = id; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void pickRegistration(const QString &text);
    void showPicture();
    void ambilFoto();

    QVariant m_idPendaftaran;
    qint64 m_savedId = 0;
    bool m_printAfterSave = false;
};

// Opens the documents form (menu 41): a registration's documents for a key
// (edit right), otherwise a blank form (insert right) with the registration
// given as the second argument filled in; modal.
int ShowTransInputDokumen(const QVariant &key = QVariant(), const QVariant &idPendaftaran = QVariant(),
                          const std::function<void()> &afterSaved = {});
