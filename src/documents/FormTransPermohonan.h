#pragma once

#include "documents/FormTransDokumen.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QLineEdit;
class MoneyEdit;

// The application form of a kind ("Form Permohonan Paspor"): number,
// date and time, employee, participant, optional registration, estimated
// cost, down payment and the cash holder it goes into. The receipt prints
// after the save when "Cetak" is ticked and a down payment was paid.
class TfrmTransPermohonan : public TfrmTransDokumen
{
    Q_OBJECT
public:
    TfrmTransPermohonan(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QLineEdit *edtNomor;
    TSearchField peserta;
    TSearchField pendaftaran;
    MoneyEdit *edtBiaya;
    MoneyEdit *edtUangMuka;
    TKasAcuanWidget *kas;
    QCheckBox *chkCetak;

    // The participant and registration the form holds (null when none).
    QVariant idPeserta() const;
    QVariant idPendaftaran() const;
    // What picking does: a registration brings its participant; a
    // participant keeps the registration only when it is theirs. The
    // registration box offers the kind's registrations (for a passport
    // those that ask for one), searched with the box's text.
    void setPendaftaran(const QVariant &id, const QString &nomor, const QVariant &idPeserta, const QString &nama);
    void setPeserta(const QVariant &id, const QString &nama);
    // The application the last save stored.
    qint64 savedId() const { return m_savedId; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void cariPeserta();
    void cariPendaftaran();
    void updateCetak();

    QString m_proposed;
    qint64 m_savedId = 0;
};

class TfrmTransPermohonanPaspor : public TfrmTransPermohonan
{
    Q_OBJECT
public:
    explicit TfrmTransPermohonanPaspor(QWidget *parent = nullptr);
};

class TfrmTransPermohonanVisa : public TfrmTransPermohonan
{
    Q_OBJECT
public:
    explicit TfrmTransPermohonanVisa(QWidget *parent = nullptr);
};

class TfrmTransPermohonanAsuransi : public TfrmTransPermohonan
{
    Q_OBJECT
public:
    explicit TfrmTransPermohonanAsuransi(QWidget *parent = nullptr);
};

// Opens the application form (new when id is null); the right is the
// kind's entry menu (insert for new, edit for stored). With a callback the
// form closes after a save; without one it clears for the next one.
int ShowTransPermohonan(const TTravelDocumentKind &kind, const QVariant &id,
                        const std::function<void()> &afterSaved = {});
// The read-only viewer of an application, owned by owner.
void ShowPermohonanView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create = true);

int ShowTransPermohonanPaspor(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransPermohonanVisa(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransPermohonanAsuransi(const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowPermohonanPasporView(QWidget *owner, const QVariant &id, bool create = true);
void ShowPermohonanVisaView(QWidget *owner, const QVariant &id, bool create = true);
void ShowPermohonanAsuransiView(QWidget *owner, const QVariant &id, bool create = true);
