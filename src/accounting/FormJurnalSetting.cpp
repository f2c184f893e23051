/*
 * Shows three read-only grids, one per tab, each backed by its own line model of journal setting
 * rows. LoadJournalSettings fills all three models at once, and "Simpan" writes all three back
 * through SaveJournalSettings. The only edit a user can make is to a row's account code and name.
 * pick does this with the replaceable pickAccount callback, and setAccount does it directly, which
 * also covers clearing on Delete or Backspace. A grid is matched to its model by modelOf, which
 * compares it against the three stored grid members, so addPage's results must be stored before
 * any pick can run.
 */
#include "accounting/FormJurnalSetting.h"

#include "access/MenuIndex.h"
#include "accounting/FormAkunUnit.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column indices in the order columns() builds them. SettingColKodeAkun (2) is the picker column,
// and SettingColNamaAkun exists only on pages built with withName.
enum SettingColumn { SettingColNama, SettingColKodeUang, SettingColKodeAkun, SettingColNamaAkun };

// No column has a setter, so every cell is read-only and the account changes only through
// setAccount. withName false gives the three columns used on "Akun Biaya".
std::vector<TLineColumn<TJournalSettingRow>> columns(bool withName)
{
    std::vector<TLineColumn<TJournalSettingRow>> list{
        {QStringLiteral("Nama Setting"), [](const TJournalSettingRow &r) { return QVariant(r.nama); }},
        {QStringLiteral("Kode Uang"), [](const TJournalSettingRow &r) { return QVariant(r.kodeuang); }},
        {QStringLiteral("Kode Akun"), [](const TJournalSettingRow &r) { return QVariant(r.kodeakun); }},
    };
    if (withName)
        list.push_back({QStringLiteral("Nama Akun"), [](const TJournalSettingRow &r) { return QVariant(r.namaakun); }});
    return list;
}

} // namespace

// The three models are created in the initializer list so addPage can hand them to their grids.
// Each model is parented to the dialog.
TfrmJurnalSetting::TfrmJurnalSetting(QWidget *parent)
    : TfrmDialog(parent)
    , aplikasi(new TLineModel<TJournalSettingRow>(columns(true), this))
    , kas(new TLineModel<TJournalSettingRow>(columns(true), this))
    , biaya(new TLineModel<TJournalSettingRow>(columns(false), this))
{
    setWindowTitle(QStringLiteral("Jurnal Setting"));
    SetTitle(QStringLiteral("Jurnal Setting"), ActionIcon(QStringLiteral("_JurnalSetting")));
    setFixedSize(820, 560);
    btnOK->setText(QStringLiteral("Simpan"));
    btnOK->setIcon(Glyph(glSave));
    btnBatal->setText(QStringLiteral("Batal"));
    auto *layout = new QVBoxLayout(pnlData);
    layout->setContentsMargins(6, 6, 6, 6);
    pgcSetting = new QTabWidget(pnlData);
    pgcSetting->setObjectName(QStringLiteral("pgcSetting"));
    layout->addWidget(pgcSetting);
    grdAplikasi = addPage(QStringLiteral("Akun Aplikasi"), aplikasi, true);
    grdKas = addPage(QStringLiteral("Akun Kas"), kas, true);
    grdBiaya = addPage(QStringLiteral("Akun Biaya"), biaya, false);
    grdAplikasi->setObjectName(QStringLiteral("grdAplikasi"));
    grdKas->setObjectName(QStringLiteral("grdKas"));
    grdBiaya->setObjectName(QStringLiteral("grdBiaya"));

    // The default picker opens the account search with an empty filter. An empty code on return
    // counts as nothing picked.
    pickAccount = [this](QString &kode, QString &namaakun) {
        const TDataAkun picked = CariAkun(QString(), this);
        kode = picked.kode;
        namaakun = picked.namaakun;
        return !kode.isEmpty();
    };

    // The accounting connection is handed to LoadJournalSettings only while it is open; otherwise
    // null is passed.
    TKxConnection *accounting = KxDB->FAkCon->isOpen() ? KxDB->FAkCon : nullptr;
    const TJournalSettings loaded = LoadJournalSettings(*KxDB->FDBCon, accounting);
    aplikasi->setLines(loaded.aplikasi);
    kas->setLines(loaded.kas);
    biaya->setLines(loaded.biaya);
}

TLineGrid *TfrmJurnalSetting::addPage(const QString &caption, TLineModel<TJournalSettingRow> *model, bool withName)
{
    auto *page = new QWidget(pgcSetting);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *grid = new TLineGrid(page);
    model->setLinesEditable(false);
    grid->setLines(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One width per column, four with the name column and three without, to match
    // columns(withName).
    grid->setColumnWidths(withName ? QList<int>{0, 80, 120, 0} : QList<int>{0, 80, 120});
    // Clicking the picker on the Kode Akun column runs pick for that cell's row.
    grid->setPickerColumn(SettingColKodeAkun, [this, grid](const QModelIndex &index, const QString &) { pick(grid, index.row()); });
    // Key presses on the grid reach this dialog's eventFilter first.
    grid->installEventFilter(this);
    layout->addWidget(grid);
    pgcSetting->addTab(page, caption);
    return grid;
}

TLineModel<TJournalSettingRow> *TfrmJurnalSetting::modelOf(TLineGrid *grid) const
{
    // Any grid other than the first two, null included, maps to biaya.
    return grid == grdAplikasi ? aplikasi : grid == grdKas ? kas : biaya;
}

void TfrmJurnalSetting::pick(TLineGrid *grid, int row)
{
    TLineModel<TJournalSettingRow> *model = modelOf(grid);
    // Out-of-range rows, such as -1 when there is no current row, and rows whose key is 0 are left
    // alone.
    if (row < 0 || row >= model->lineCount() || model->line(row).key == 0)
        return;
    QString kode;
    QString namaakun;
    // Nothing picked leaves the row as it was.
    if (!pickAccount || !pickAccount(kode, namaakun))
        return;
    setAccount(grid, row, kode, namaakun);
}

void TfrmJurnalSetting::setAccount(TLineGrid *grid, int row, const QString &kode, const QString &namaakun)
{
    // Both fields are written in one updateLine call, and the page's model is then flagged
    // modified.
    modelOf(grid)->updateLine(row, [&](TJournalSettingRow &line) {
        line.kodeakun = kode;
        line.namaakun = namaakun;
    });
    modelOf(grid)->setModified(true);
}

bool TfrmJurnalSetting::eventFilter(QObject *watched, QEvent *event)
{
    auto *grid = qobject_cast<TLineGrid *>(watched);
    if (grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = grid->currentIndex().row();
        // F2, Return, Enter and Space open the picker for the current row. Returning true consumes
        // the key so the grid does not also act on it.
        if (row >= 0 && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            RunGuarded(this, [&] { pick(grid, row); });
            return true;
        }
        if (row >= 0 && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            // Clearing skips pick's key-0 check and empties the code and name of any current row.
            setAccount(grid, row, QString(), QString());
            return true;
        }
    }
    return TfrmDialog::eventFilter(watched, event);
}

TJournalSettings TfrmJurnalSetting::settings() const
{
    // The order aplikasi, kas, biaya follows the member order of TJournalSettings.
    return TJournalSettings{aplikasi->lines(), kas->lines(), biaya->lines()};
}

void TfrmJurnalSetting::okClicked()
{
    SaveJournalSettings(*KxDB->FDBCon, settings());
    ShowInfo(QStringLiteral("Data berhasil disimpan"));
    accept();
}

void ShowJurnalSetting()
{
    // Access needs the view right of the journal settings menu.
    if (!HasRight(miJurnalSetting, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    // The dialog has no parent and is deleted right after its modal run.
    auto *form = new TfrmJurnalSetting();
    ExecModal(form);
    delete form;
}
