#pragma once

#include "documents/FormTransDokumen.h"

#include <QVariant>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class MoneyEdit;

// The result form of a kind ("Form Hasil Pengurusan Paspor"): the issued
// document of an application "Sedang diproses", the office's receipt
// number and cost and the cash holder it was paid from. Changing the issue
// date proposes the expiry (a passport five years later, a visa or an
// insurance 30 days later).
class TfrmTransHasil : public TfrmTransDokumen
{
    Q_OBJECT
public:
    TfrmTransHasil(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QLineEdit *edtNomorNota;
    QLineEdit *edtPeserta;
    MoneyEdit *edtBiaya;
    QLabel *lblKodeUang;
    TKasAcuanWidget *kas;
    QLineEdit *edtNama;
    QLineEdit *edtNomorDokumen;
    QDateEdit *dtpTanggalDokumen;
    QDateEdit *dtpBerlaku;
    TSearchField kota;
    QLineEdit *edtProvider;     // visa and insurance
    QPlainTextEdit *memKeterangan;

    void pickApplication(qint64 idPermohonan, const QString &nomor, const QString &nama);
    QVariant idPermohonan() const { return m_idPermohonan; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;

private:
    // "Data <kind>": what the issued document says, each box naming its column.
    void buildDocumentGroup();
    void cariKota();

    QVariant m_idPermohonan;
};

class TfrmTransHasilPaspor : public TfrmTransHasil
{
    Q_OBJECT
public:
    explicit TfrmTransHasilPaspor(QWidget *parent = nullptr);
};

class TfrmTransHasilVisa : public TfrmTransHasil
{
    Q_OBJECT
public:
    explicit TfrmTransHasilVisa(QWidget *parent = nullptr);
};

class TfrmTransHasilAsuransi : public TfrmTransHasil
{
    Q_OBJECT
public:
    explicit TfrmTransHasilAsuransi(QWidget *parent = nullptr);
};

// Right: the kind's processing menu (insert for a new result, edit for a
// stored one).
int ShowTransHasil(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowHasilView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create = true);

int ShowTransHasilPaspor(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransHasilVisa(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransHasilAsuransi(const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowHasilPasporView(QWidget *owner, const QVariant &id, bool create = true);
void ShowHasilVisaView(QWidget *owner, const QVariant &id, bool create = true);
void ShowHasilAsuransiView(QWidget *owner, const QVariant &id, bool create = true);
