#pragma once

#include "forms/LineModel.h"
#include "payments/PaymentService.h"

#include <QGroupBox>
#include <functional>

class QPushButton;
class QTableView;

// The payments of the receivables lists ("Detail Angsuran" of "Data
// Piutang Peserta" and both panels of "Data Piutang Agen/Sales"): the
// payments of the selected registration or booking (or of a partner's
// registrations), changing the selected payment in the payment form and
// deleting its owner's latest payment, with its journal.
class TPaymentListWidget : public QGroupBox
{
    Q_OBJECT
public:
    // withPeserta: a first column with the registration's pilgrim.
    TPaymentListWidget(TLedgerKind kind, const QString &title, const QString &ubahCaption, bool withPeserta, QWidget *parent = nullptr);

    QTableView *grid;
    QPushButton *btnUbah;
    QPushButton *btnHapus;
    QPushButton *btnRiwayat;

    // The payment form opens in the partner's mode (its menu).
    bool mitra = false;
    // The question before deleting; the payment's number and date follow it.
    QString hapusQuestion = QStringLiteral("Anda yakin akan menghapus data detail angsuran?");
    // Picks an owner in the payment form ("Cari data").
    std::function<QVariant(const QString &)> cariInduk;
    // After a payment was changed or deleted (the list refreshes).
    std::function<void()> changed;

    void setPayments(const std::vector<TRiwayatBayar> &payments);
    int count() const { return m_model->lineCount(); }
    const TRiwayatBayar *selected() const;
    TLineModel<TRiwayatBayar> *model() const { return m_model; }

    // "Ubah Angsuran": the selected payment in the payment form.
    void ubah();
    // "Hapus Detail Angsuran Terakhir": the latest payment of the selected
    // payment's owner, after the question.
    void hapus();
    // "Riwayat": the audit trail of the selected payment.
    void riwayat();

private:
    TLedgerKind m_kind;
    TLineModel<TRiwayatBayar> *m_model;
};
