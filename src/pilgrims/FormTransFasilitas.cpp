/*
 * Edits the facility lines of one travel package in a grid. The package comes either from the
 * search box or from the key the caller passes to EditFasilitasPaket. Its name, description and
 * lines are loaded into TFasilitasModel. The TfrmTransaksi hooks drive the rest: clearing resets
 * the package and grid, loading fixes the package, validation checks the package and the
 * quantities, and saving hands the lines to SaveFasilitas on the save's connection. Any cell
 * change marks the entry as started, and loadPaket clears that mark again.
 */
#include "pilgrims/FormTransFasilitas.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FasilitasModel.h"
#include "pilgrims/FasilitasService.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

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
    edtDeskripsi = new QLineEdit(pnlTrans);
    edtDeskripsi->setObjectName(QStringLiteral("edtDeskripsi"));
    edtDeskripsi->setReadOnly(true);
    edtDeskripsi->setFocusPolicy(Qt::ClickFocus);
    header->addRow(QStringLiteral("Paket Perjalanan"), paket.row);
    header->addRow(QStringLiteral("Deskripsi"), edtDeskripsi);
    layout->addLayout(header);

    grdFasilitas = new TLineGrid(pnlTrans);
    grdFasilitas->setObjectName(QStringLiteral("grdFasilitas"));
    grdFasilitas->setLines(fasilitas);
    grdFasilitas->setColumnWidths({0, 80, 70, 100});
    grdFasilitas->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The "Untuk" column drops down the entries of UntukList, each as text with no value beside
    // it.
    grdFasilitas->setComboColumn(TFasilitasModel::ColUntuk, [] {
        std::vector<TComboDelegate::Item> items;
        for (const QString &u : UntukList())
            items.emplace_back(u, QVariant());
        return items;
    });
    layout->addWidget(grdFasilitas, 1);

    // A picked package is loaded at once and the cursor moves to the grid so the quantities can be
    // typed.
    bindPick(paket, CariPaketPerjalanan, [this](const TDataPaketPerjalanan &picked) {
        loadPaket(picked.id.toLongLong());
        grdFasilitas->setFocus();
    });
    connect(fasilitas, &QAbstractItemModel::dataChanged, this, [this] { setEntryStarted(true); });
}

void TfrmTransFasilitas::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // Zero means no package; _OnValidasiInput rejects any id of zero or below.
    m_idPaket = 0;
    paket.edit->clear();
    edtDeskripsi->clear();
    fasilitas->setLines({});
    // Re-enabled here because _OnLoad disables the search for a given package.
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
    // Nothing on the form is changed until both the package and its lines have loaded, so a
    // missing package leaves the previous one shown.
    if (!LoadPaketNama(*KxDB->FDBCon, idPaket, nama, deskripsi))
        throw EValidation(QStringLiteral("Paket perjalanan tidak ditemukan"));
    std::vector<TFasilitasLine> lines = LoadFasilitas(*KxDB->FDBCon, idPaket);
    m_idPaket = idPaket;
    paket.edit->setText(nama);
    edtDeskripsi->setText(deskripsi);
    fasilitas->setLines(std::move(lines));
    // Cleared after the lines are set, so filling the grid from the database does not count as the
    // user's entry.
    setEntryStarted(false);
    // An empty package only gets a message; otherwise the cursor starts on the quantity of the
    // first line.
    if (fasilitas->rowCount() == 0)
        ShowMsg(QStringLiteral("Data barang tidak ditemukan"));
    else
        grdFasilitas->setCurrentIndex(fasilitas->index(0, TFasilitasModel::ColQty));
}

void TfrmTransFasilitas::_OnValidasiInput()
{
    // The cell being typed in counts as entered.
    if (grdFasilitas->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != grdFasilitas)
        grdFasilitas->setFocus();
    CheckRequired(paket.edit, QStringLiteral("Paket perjalanan"), m_idPaket <= 0);
    // FirstLineWithoutQty gives the row of the first line without a quantity, or -1; that row's
    // quantity cell is selected before the message.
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
    // The lines are written on the connection the save passes in, inside its transaction.
    SaveFasilitas(connection, m_idPaket, fasilitas->lines());
}

int EditFasilitasPaket(const QVariant &idPaket, const std::function<void()> &callback, QWidget *caller)
{
    auto *form = new TfrmTransFasilitas(caller);
    // With a caller waiting for the result the form closes after the save;
    // without one it is cleared for the next package.
    form->setCloseAfterSave(bool(callback));
    // A null, zero or negative id becomes a null key, so the form opens empty with the package
    // search; for example 0 gives a null key and 15 gives 15.
    const QVariant key = idPaket.isNull() || idPaket.toLongLong() <= 0 ? QVariant() : QVariant(idPaket.toLongLong());
    // After a successful save the user sees the success message, and only then does the callback
    // run.
    return ShowTransaksiForm(form, miFasilitasPaket, key, [callback] {
        ShowInfo(QStringLiteral("Data berhasil disimpan"));
        if (callback)
            callback();
    });
}
