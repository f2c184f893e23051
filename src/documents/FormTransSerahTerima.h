#pragma once

#include "documents/FormTransDokumen.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QLineEdit;
class MoneyEdit;
struct TSerahTerimaView;

// The handover form of a kind ("Form Serah Terima Paspor"): the issued
// document handed to the pilgrim, who pays what the down payment does not
// cover or receives the surplus back. Only applications "Sudah jadi" are
// offered.
class TfrmTransSerahTerima : public TfrmTransDokumen
{
    Q_OBJECT
public:
    TfrmTransSerahTerima(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QLineEdit *edtNomor;
    QLineEdit *edtPeserta;
    QLineEdit *edtPenerima;
    MoneyEdit *edtSudahBayar;
    QLineEdit *edtNamaDokumen;
    QLineEdit *edtNomorDokumen;
    QLineEdit *edtTanggalDokumen;
    QLineEdit *edtBerlakuDokumen;
    QLineEdit *edtKotaDokumen;
    MoneyEdit *edtTotal;
    MoneyEdit *edtHarusBayar;
    MoneyEdit *edtDikembalikan;
    TKasAcuanWidget *kas;
    QCheckBox *chkCetak;        // "Cetak Nota": the handover receipt after the save

    // What picking an application fills.
    void pickApplication(qint64 idPermohonan);
    QVariant idPermohonan() const { return m_idPermohonan; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void updateAmounts();
    void showDocument(const TSerahTerimaView &view);

    QVariant m_idPermohonan;
    QString m_proposed;
    qint64 m_savedId = 0;
};

class TfrmTransSerahTerimaPaspor : public TfrmTransSerahTerima
{
    Q_OBJECT
public:
    explicit TfrmTransSerahTerimaPaspor(QWidget *parent = nullptr);
};

class TfrmTransSerahTerimaVisa : public TfrmTransSerahTerima
{
    Q_OBJECT
public:
    explicit TfrmTransSerahTerimaVisa(QWidget *parent = nullptr);
};

class TfrmTransSerahTerimaAsuransi : public TfrmTransSerahTerima
{
    Q_OBJECT
public:
    explicit TfrmTransSerahTerimaAsuransi(QWidget *parent = nullptr);
};

int ShowTransSerahTerima(const TTravelDocumentKind &kind, const QVariant &id,
                         const std::function<void()> &afterSaved = {});
void ShowSerahTerimaView(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create = true);

int ShowTransSerahTerimaPaspor(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransSerahTerimaVisa(const QVariant &id, const std::function<void()> &afterSaved = {});
int ShowTransSerahTerimaAsuransi(const QVariant &id, const std::function<void()> &afterSaved = {});
void ShowSerahTerimaPasporView(QWidget *owner, const QVariant &id, bool create = true);
void ShowSerahTerimaVisaView(QWidget *owner, const QVariant &id, bool create = true);
void ShowSerahTerimaAsuransiView(QWidget *owner, const QVariant &id, bool create = true);
