/*
 * Builds the savings page of the pilgrim register: a balance table with one row per currency, a
 * message label and four buttons. showPeserta stores the pilgrim and calls reload. reload refills
 * the table and sets the message and the button states from the view and insert rights. Every form
 * the buttons open gets reload as its after-save callback, so the table refreshes after each save.
 * The constructor ends by showing no pilgrim, so the page starts in its pick-a-pilgrim state.
 */
#include "savings/TabunganPesertaWidget.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "savings/FormDataTabunganPeserta.h"
#include "savings/FormPakaiTabungan.h"
#include "savings/FormTransTabunganPeserta.h"
#include "savings/TabunganService.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TTabunganPesertaWidget::TTabunganPesertaWidget(QWidget *parent)
    : TPesertaTab(parent)
{
    setObjectName(QStringLiteral("tabTabungan"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Saldo tabungan per mata uang"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    tblSaldo = new QTableWidget(0, 2, this);
    tblSaldo->setObjectName(QStringLiteral("tblSaldo"));
    tblSaldo->setHorizontalHeaderLabels({QStringLiteral("Mata Uang"), QStringLiteral("Saldo")});
    tblSaldo->horizontalHeader()->setStretchLastSection(true);
    tblSaldo->verticalHeader()->hide();
    tblSaldo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblSaldo->setSelectionMode(QAbstractItemView::NoSelection);
    tblSaldo->setMaximumHeight(160);
    lblKosong = new QLabel(this);
    lblKosong->setObjectName(QStringLiteral("lblKosong"));
    auto *buttons = new QHBoxLayout;
    btnSetor = new QPushButton(QStringLiteral("Setor"), this);
    btnSetor->setObjectName(QStringLiteral("btnSetor"));
    btnTarik = new QPushButton(QStringLiteral("Tarik"), this);
    btnTarik->setObjectName(QStringLiteral("btnTarik"));
    btnPakai = new QPushButton(QStringLiteral("Gunakan untuk Pendaftaran"), this);
    btnPakai->setObjectName(QStringLiteral("btnPakai"));
    btnRiwayat = new QPushButton(QStringLiteral("Riwayat"), this);
    btnRiwayat->setObjectName(QStringLiteral("btnRiwayat"));
    for (QPushButton *button : {btnSetor, btnTarik, btnPakai, btnRiwayat}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addWidget(heading);
    layout->addWidget(tblSaldo);
    layout->addWidget(lblKosong);
    layout->addLayout(buttons);
    layout->addStretch();

    // Passing this callback also makes the opened form close after its save.
    const auto afterSaved = [this] { reload(); };
    connect(btnSetor, &QPushButton::clicked, this,
            [this, afterSaved] { RunGuarded(this, [&] { ShowTransTabunganPeserta(afterSaved, m_idPeserta, m_nama, false); }); });
    connect(btnTarik, &QPushButton::clicked, this,
            [this, afterSaved] { RunGuarded(this, [&] { ShowTransTabunganPeserta(afterSaved, m_idPeserta, m_nama, true); }); });
    connect(btnPakai, &QPushButton::clicked, this,
            [this, afterSaved] { RunGuarded(this, [&] { ShowPakaiTabungan(afterSaved, m_idPeserta, m_nama); }); });
    // The savings list is filtered to this pilgrim only when ShowDataTabunganPeserta returns a
    // list.
    connect(btnRiwayat, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            // The list shows this pilgrim's rows.
            if (TfrmDataTabunganPeserta *list = ShowDataTabunganPeserta())
                list->setPesertaFilter(m_idPeserta, m_nama);
        });
    });
    showPeserta(QVariant(), QString());
}

void TTabunganPesertaWidget::showPeserta(const QVariant &idPeserta, const QString &nama)
{
    m_idPeserta = idPeserta;
    m_nama = nama;
    reload();
}

void TTabunganPesertaWidget::reload()
{
    tblSaldo->setRowCount(0);
    // An id of 0 or below counts as no pilgrim, the same as a null id.
    const bool some = !m_idPeserta.isNull() && m_idPeserta.toLongLong() > 0;
    const bool view = HasRight(miTabungan, rmView);
    // Without the view right, the table stays empty even when a pilgrim is chosen.
    if (some && view && KxDB && KxDB->FDBCon->isOpen()) {
        for (const TSaldoTabungan &saldo : LoadSaldoTabungan(*KxDB->FDBCon, m_idPeserta.toLongLong())) {
            const int row = tblSaldo->rowCount();
            tblSaldo->insertRow(row);
            tblSaldo->setItem(row, 0, new QTableWidgetItem(saldo.kodeUang));
            auto *amount = new QTableWidgetItem(FormatNumber(2, saldo.saldo));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblSaldo->setItem(row, 1, amount);
        }
    }
    // The messages are checked in order: missing view right, then no pilgrim, then a pilgrim with
    // no balance rows. A filled table leaves the label blank.
    lblKosong->setText(!view      ? QStringLiteral("Anda tidak diperkenankan melihat tabungan peserta")
                       : !some    ? QStringLiteral("Pilih peserta untuk melihat tabungannya")
                       : tblSaldo->rowCount() == 0 ? QStringLiteral("Peserta belum mempunyai tabungan")
                                                   : QString());
    const bool insert = some && HasRight(miTabungan, rmInsert);
    btnSetor->setEnabled(insert);
    // Withdrawing and using savings need at least one balance row, while depositing needs only a
    // pilgrim and the insert right. Since rows load only with the view right, a user with insert
    // but no view right can deposit but cannot withdraw or use savings.
    btnTarik->setEnabled(insert && tblSaldo->rowCount() > 0);
    btnPakai->setEnabled(insert && tblSaldo->rowCount() > 0);
    btnRiwayat->setEnabled(some && view);
}
