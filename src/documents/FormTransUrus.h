#pragma once

#include "documents/FormTransDokumen.h"

#include <QVariant>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// The processing form of a kind ("Pengurusan Paspor"): an application
// "Belum diproses" handed in to the issuing office, with the date, the
// employee and a remark. A stored processing is corrected here while its
// result is not recorded.
class TfrmTransUrus : public TfrmTransDokumen
{
    Q_OBJECT
public:
    TfrmTransUrus(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QLineEdit *edtPeserta;
    QPlainTextEdit *memKeterangan;

    void pickApplication(qint64 idPermohonan, const QString &nomor, const QString &nama);
    QVariant idPermohonan() const { return m_idPermohonan; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;

private:
    QVariant m_idPermohonan;
};

class TfrmTransUrusPaspor : public TfrmTransUrus
{
    Q_OBJECT
public:
    explicit TfrmTransUrusPaspor(QWidget *parent = nullptr);
};

class TfrmTransUrusVisa : public TfrmTransUrus
{
    Q_OBJECT
public:
    explicit TfrmTransUrusVisa(QWidget *parent = nullptr);
};

class TfrmTransUrusAsuransi : public TfrmTransUrus
{
    Q_OBJECT
public:
    explicit TfrmTransUrusAsuransi(QWidget *parent = nullptr);
};

// Right: the kind's processing menu (insert for a new processing, edit
// for a stored one).
int ShowTransUrus(const TTravelDocumentKind &kind, const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowUrusView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create = true);

int ShowTransUrusPaspor(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransUrusVisa(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransUrusAsuransi(const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowUrusPasporView(QWidget *owner, const QVariant &id, bool create = true);
void ShowUrusVisaView(QWidget *owner, const QVariant &id, bool create = true);
void ShowUrusAsuransiView(QWidget *owner, const QVariant &id, bool create = true);
