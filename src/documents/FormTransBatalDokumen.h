#pragma once

#include "documents/FormTransDokumen.h"

#include <QVariant>
#include <functional>

class MoneyEdit;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "Form Pembatalan Permohonan Paspor" (and visa, insurance): an
// application not handed over and not posted is cancelled with a reason,
// who cancelled, a fee kept out of the down payment, and the refund paid
// out of a cash holder. Saved by SavePembatalanDokumen; the receipt of the
// cancellation prints after the save ("Cetak Nota"). A stored
// cancellation is only shown.
class TfrmTransBatalDokumen : public TfrmTransDokumen
{
    Q_OBJECT
public:
    TfrmTransBatalDokumen(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QLineEdit *edtNomor;
    QLineEdit *edtPeserta;
    MoneyEdit *edtUangMuka;
    QPlainTextEdit *memAlasan;
    QLineEdit *edtDibatalkanOleh;
    MoneyEdit *edtBiayaPembatalan;
    MoneyEdit *edtPengembalian;
    TKasAcuanWidget *kas;
    QCheckBox *chkCetak;

    // What picking an application fills: its number, pilgrim and down
    // payment, the pilgrim as who cancelled, and its cash holder.
    void pickApplication(qint64 idPermohonan);
    QVariant idPermohonan() const { return m_idPermohonan; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    void updateRefund();

    QVariant m_idPermohonan;
    QString m_proposed;
    qint64 m_savedId = 0;
};

// Opens the cancellation of an application (insert right of the kind's
// entry menu): picked in the form when id is null, else that application;
// an application cancelled already is shown read-only.
int ShowTransBatalDokumen(const TTravelDocumentKind &kind, const QVariant &id = QVariant(),
                          const std::function<void()> &afterSaved = {});
