#pragma once

#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"

#include <QString>
#include <QVariant>

class MoneyEdit;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class TDocumentDateWidget;
class TDocumentHead;
class TKaryawanPicker;

// What the savings documents share: one group box whose rows start with
// the document head ("Nomor", "Tanggal", "Karyawan") and the pilgrim
// ("Peserta"); the pilgrim a new document starts with (the pilgrim
// register's buttons); the number proposed for it and the row the last
// save wrote, for printing. A form adds its own boxes below in the order
// the cursor walks them.
class TfrmTabunganBase : public TfrmTransaksi
{
    Q_OBJECT
public:
    TDocumentHead *head;
    QLineEdit *edtNomor;
    TDocumentDateWidget *tanggal;
    TKaryawanPicker *karyawan;
    TSearchField peserta;

    // Shows the pilgrim (picked or preset) and what depends on him.
    virtual void setPeserta(const QVariant &id, const QString &nama) = 0;

protected:
    TfrmTabunganBase(QWidget *parent, const QString &groupCaption);

    // The amount box ("Nominal"): money with two decimals.
    MoneyEdit *makeNominal();
    // A print choice below the rows ("Cetak Nota").
    QCheckBox *makePrintCheck(const QString &caption, const QString &name);
    void presetPeserta(const QVariant &idPeserta, const QString &nama);
    // A new document: the proposed number, the server's time, the user's
    // employee. The form then clears its own boxes and shows the preset
    // pilgrim (showPresetPeserta).
    void _OnClearForm() override;
    void showPresetPeserta();

    QGroupBox *group;
    QFormLayout *form;
    QVariant m_idPeserta;
    QString m_nomorUsulan;
    qint64 m_savedId = 0;

private:
    QVariant m_presetPeserta;
    QString m_presetNama;
};
