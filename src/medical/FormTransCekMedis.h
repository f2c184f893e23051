#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;
class TPenyimpanPicker;

// "Cek Medis": the medical check of a registration, with the place, the
// vaccination, the result, the cost and what the pilgrim paid. Saved by
// SaveCekMedis; the receipt (document kind 10) prints after the save with
// "Cetak Nota".
class TfrmTransCekMedis : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransCekMedis(QWidget *parent = nullptr);

    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TSearchField pendaftaran;
    QLineEdit *edtPeserta;
    QLineEdit *edtPaket;
    QLineEdit *edtTempat;
    QComboBox *cmbVaksin;
    QComboBox *cmbHasil;
    MoneyEdit *edtBiaya;
    MoneyEdit *edtBayar;
    MoneyEdit *edtSisa;
    TPenyimpanPicker *penyimpan;
    QPlainTextEdit *mmoKeterangan;
    QCheckBox *chkCetak;

    void setPendaftaran(const QVariant &id);
    // The registration a new check starts with (the list's row).
    void presetPendaftaran(const QVariant &id) { m_presetPendaftaran = id; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The registration's picker and the balance that follows the amounts.
    void connectInput();
    void updateSisa();

    QVariant m_idPendaftaran;
    QVariant m_presetPendaftaran;
    QString m_nomorUsulan;
    int m_versi = -1;
    qint64 m_savedId = 0;
};

// A new check (insert right of the medical menu), for the registration
// given or one picked in the form; or a stored check (edit right).
int ShowTransCekMedis(const QVariant &idCekMedis, const std::function<void()> &afterSaved = {},
                      const QVariant &idPendaftaran = QVariant());
