#include "pilgrims/FormTransFasilitas.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ScreenRegistry.h"
#include "forms/ComboDelegate.h"
#include "pilgrims/FasilitasModel.h"
#include "pilgrims/FasilitasService.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int FormMenuIndex = 26;
}

TfrmTransFasilitas::TfrmTransFasilitas(QWidget *parent)
    : TfrmTransaksi(parent)
    , fasilitas(new TFasilitasModel(this))
{
    SetTitle(QStringLiteral("Form Fasilitas"), ActionIcon(QStringLiteral("_PaketPerjalanan")));
    resize(720, 520);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QFormLayout;
    paket = MakeSearchField(pnlTrans, QStringLiteral("edtPaket"), QStringLiteral("btnCariPaket"));
    // Typing a letter or digit in the box opens the search with it.
    paket.edit->setFocusPolicy(Qt::StrongFocus);
    paket.edit->installEventFilter(this);
    edtDeskripsi = new QLineEdit(pnlTrans);
    edtDeskripsi->setObjectName(QStringLiteral("edtDeskripsi"));
    edtDeskripsi->setReadOnly(true);
    edtDeskripsi->setFocusPolicy(Qt::ClickFocus);
    header->addRow(QStringLiteral("Paket Perjalanan"), paket.row);
    header->addRow(QStringLiteral("Deskripsi"), edtDeskripsi);
    layout->addLayout(header);

    grdFasilitas = new QTableView(pnlTrans);
    grdFasilitas->setObjectName(QStringLiteral("grdFasilitas"));
    grdFasilitas->setModel(fasilitas);
    grdFasilitas->verticalHeader()->hide();
    grdFasilitas->verticalHeader()->setDefaultSectionSize(20);
    grdFasilitas->horizontalHeader()->setSectionResizeMode(TFasilitasModel::ColNamaBarang, QHeaderView::Stretch);
    for (int c : {int(TFasilitasModel::ColQty), int(TFasilitasModel::ColFasilitas), int(TFasilitasModel::ColUntuk)})
        grdFasilitas->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grdFasilitas->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdFasilitas->setItemDelegateForColumn(TFasilitasModel::ColUntuk, new TComboDelegate([] {
        std::vector<TComboDelegate::Item> items;
        for (const QString &u : UntukList())
            items.emplace_back(u, QVariant());
        return items;
    }, grdFasilitas));
    layout->addWidget(grdFasilitas, 1);

    connect(paket.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariPaket(QString()); }); });
    connect(fasilitas, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
}

void TfrmTransFasilitas::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    m_idPaket = 0;
    paket.edit->clear();
    edtDeskripsi->clear();
    fasilitas->setLines({});
    paket.button->setEnabled(true);
    paket.edit->setFocus();
}

void TfrmTransFasilitas::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // The package was given: it cannot be changed here.
    paket.button->setEnabled(false);
    loadPaket(documentKey().toLongLong());
}

void TfrmTransFasilitas::loadPaket(qint64 idPaket)
{
    QString nama;
    QString deskripsi;
    if (!LoadPaketNama(*KxDB->FDBCon, idPaket, nama, deskripsi))
        throw EValidation(QStringLiteral("Paket perjalanan tidak ditemukan"));
    std::vector<TFasilitasLine> lines = LoadFasilitas(*KxDB->FDBCon, idPaket);
    m_idPaket = idPaket;
    paket.edit->setText(nama);
    edtDeskripsi->setText(deskripsi);
    fasilitas->setLines(std::move(lines));
    setEntryStarted(false);
    if (fasilitas->rowCount() == 0)
        ShowMsg(QStringLiteral("Data barang tidak ditemukan"));
    else
        grdFasilitas->setCurrentIndex(fasilitas->index(0, TFasilitasModel::ColQty));
}

void TfrmTransFasilitas::cariPaket(const QString &text)
{
    if (!paket.button->isEnabled())
        return;
    TDataPaketPerjalanan picked;
    if (!CariPaketPerjalanan(text, picked))
        return;
    loadPaket(picked.id.toLongLong());
    grdFasilitas->setFocus();
}

void TfrmTransFasilitas::_OnValidasiInput()
{
    // The cell being typed in counts as entered.
    if (grdFasilitas->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != grdFasilitas)
        grdFasilitas->setFocus();
    CheckRequired(paket.edit, QStringLiteral("Paket perjalanan"), m_idPaket <= 0);
    const int missing = FirstLineWithoutQty(fasilitas->lines());
    if (missing >= 0) {
        grdFasilitas->setCurrentIndex(fasilitas->index(missing, TFasilitasModel::ColQty));
        grdFasilitas->setFocus();
        ShowMsg(QStringLiteral("Jumlah harus diisi"), true);
    }
    if (CountFasilitas(fasilitas->lines()) == 0)
        ShowMsg(QStringLiteral("Data masih kosong"), true);
}

void TfrmTransFasilitas::_OnSave(TKxConnection &connection)
{
    SaveFasilitas(connection, m_idPaket, fasilitas->lines());
}

bool TfrmTransFasilitas::handleEnter(QKeyEvent *event)
{
    if (QApplication::focusWidget() != grdFasilitas)
        return false;
    // Qty goes on to its check box; the last column to the next line.
    const QModelIndex current = grdFasilitas->currentIndex();
    if (!current.isValid())
        return false;
    QModelIndex next;
    if (current.column() == TFasilitasModel::ColQty)
        next = current.sibling(current.row(), TFasilitasModel::ColFasilitas);
    else if (current.column() == TFasilitasModel::ColUntuk && current.row() + 1 < fasilitas->rowCount())
        next = current.sibling(current.row() + 1, TFasilitasModel::ColQty);
    else if (current.column() < TFasilitasModel::ColUntuk)
        next = current.sibling(current.row(), current.column() + 1);
    if (next.isValid())
        grdFasilitas->setCurrentIndex(next);
    event->accept();
    return true;
}

bool TfrmTransFasilitas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == paket.edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() == 1 && text[0].isLetterOrNumber() && paket.button->isEnabled()) {
            RunGuarded(this, [this, text] { cariPaket(text); });
            return true;
        }
    }
    return TfrmTransaksi::eventFilter(watched, event);
}

int EditFasilitasPaket(const QVariant &idPaket, const std::function<void()> &callback, QWidget *caller)
{
    auto *form = new TfrmTransFasilitas(caller);
    // With a caller waiting for the result the form closes after the save;
    // without one it is cleared for the next package.
    form->setCloseAfterSave(bool(callback));
    const QVariant key = idPaket.isNull() || idPaket.toLongLong() <= 0 ? QVariant() : QVariant(idPaket.toLongLong());
    return ShowTransaksiForm(form, FormMenuIndex, key, [callback] {
        ShowInfo(QStringLiteral("Data berhasil disimpan"));
        if (callback)
            callback();
    });
}
