#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"
#include "followup/LetterService.h"

#include <functional>

class TPendaftaranPesertaWidget;
class QCheckBox;
class QLineEdit;
class QGroupBox;
class TDocumentDateWidget;
class TKaryawanPicker;

// A recommendation letter of a registration to an institution: the
// registration block with the institution and the subject, the group with
// the employee, date and time and the number (kind 35). Saving
// (SaveSuratRekom) refuses a number any other letter has; a ticked "Cetak
// Nota" prints the letter after the commit.
class TfrmTransSuratRekom : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransSuratRekom(QWidget *parent = nullptr);

    TPendaftaranPesertaWidget *grpDaftar;
    TSearchField pendaftaran;
    TSearchField instansi;
    QLineEdit *edtPerihal;
    QGroupBox *grpSurat;
    TKaryawanPicker *karyawan;
    TDocumentDateWidget *tanggal;
    QLineEdit *edtNomor;
    QCheckBox *chkCetakNota;
    QAction *_Print;
    QAction *_LayoutNota;

    void loadRegistration(qint64 idPendaftaran);
    TSuratRekomInput input() const;

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void pickRegistration(const QString &text);

    QString m_nomorUsulan;
    QVariant m_idInstansi;
    qint64 m_letterId = 0;
    bool m_printAfterSave = false;
};

// Opens the letter form (menu 3): a new letter for an empty key (insert
// right), the stored one for a key (edit right); modal.
int ShowTransSuratRekom(const QVariant &key = QVariant(), const std::function<void()> &afterSaved = {});
// Shows a stored letter without changing it.
int ViewSuratRekom(const QVariant &key);
