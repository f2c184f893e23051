/*
 * Shows the audit trail as a read-only list: filter boxes for user, table and action, and beside
 * the grid a panel with the selected row's before and after values. The constructor sets the grid
 * columns and fills the boxes, then builds the first statement from filter(). Choosing an entry in
 * any box runs _FilterExecute, which rebuilds the statement from filter() and lets the base form
 * reload. Every reset or cursor move of qryDaftar calls showCurrent, which turns the current row
 * into a TAuditRecord through currentRecord and passes it to pnlPerubahan.
 */
#include "admin/FormDataAudit.h"

#include "access/MenuIndex.h"
#include "forms/AuditChangesView.h"
#include "forms/FormRiwayatAudit.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/ProgramEnv.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// Reads one stored column back as JSON. A SQL NULL becomes a JSON null, and text that parses
// becomes the parsed value. Text the parser rejects with EValidation is kept as a plain JSON
// string, so a row whose stored text is malformed can still be shown.
TJson storedAuditPart(const TKxDataset &rows, const QString &column)
{
    if (rows.isNull(column))
        return TJson::null();
    try {
        return TJson::parse(rows.text(column).toUtf8());
    } catch (const EValidation &) {
        return TJson::string(rows.text(column));
    }
}

} // namespace

TfrmDataAudit::TfrmDataAudit(QWidget *parent)
    : TfrmDataTrans(parent)
{
    setObjectName(QStringLiteral("frmDataAudit"));
    SetTitle(QStringLiteral("Audit"), ActionIcon(QStringLiteral("_Audit")));
    setWindowTitle(QStringLiteral("Audit"));
    resize(1150, 620);
    SetMenuIndex(miAudit);
    SetReport(ReportDir() + QStringLiteral("DataAudit.fr3"), QStringLiteral("Audit"));
    // The trail is only read: nothing is added, changed or deleted here.
    for (QAction *action : {_Insert, _Edit, _Delete})
        action->setVisible(false);
    _Riwayat->setVisible(true);
    SetColumns({{QStringLiteral("waktu"), QStringLiteral("Waktu"), 150},
                {QStringLiteral("uname"), QStringLiteral("User"), 80},
                {QStringLiteral("komputer"), QStringLiteral("Komputer"), 95},
                {QStringLiteral("aksi"), QStringLiteral("Aksi"), 70},
                {QStringLiteral("tabel"), QStringLiteral("Tabel"), 110},
                {QStringLiteral("kunci"), QStringLiteral("Kunci"), 60},
                {QStringLiteral("nomor"), QStringLiteral("Nomor"), 95},
                {QStringLiteral("sebelum"), QStringLiteral("Sebelum"), 150},
                {QStringLiteral("sesudah"), QStringLiteral("Sesudah"), 150}});
    // After each reset the waktu field gets a display format that includes seconds, if the list is
    // open and has that field. The side panel is then refreshed, because the current row may have
    // changed or gone.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (qryDaftar->isOpen() && qryDaftar->hasField(QStringLiteral("waktu")))
            qryDaftar->field(qryDaftar->fieldIndex(QStringLiteral("waktu"))).displayFormat = QStringLiteral("dd MMM yyyy HH:mm:ss");
        showCurrent();
    });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showCurrent(); });

    grpSaring = new QGroupBox(QStringLiteral("Saring"), pnlOptButton);
    grpSaring->setObjectName(QStringLiteral("grpSaring"));
    auto *form = new QFormLayout(grpSaring);
    cboUser = new QComboBox(grpSaring);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboTabel = new QComboBox(grpSaring);
    cboTabel->setObjectName(QStringLiteral("cboTabel"));
    cboAksi = new QComboBox(grpSaring);
    cboAksi->setObjectName(QStringLiteral("cboAksi"));
    form->addRow(QStringLiteral("User"), cboUser);
    form->addRow(QStringLiteral("Tabel"), cboTabel);
    form->addRow(QStringLiteral("Aksi"), cboAksi);
    // The static_cast relies on pnlOptButton's layout being a QVBoxLayout; it does no check.
    static_cast<QVBoxLayout *>(pnlOptButton->layout())->addWidget(grpSaring);
    // Must run before SetSQL at the end, because filter() reads each box's current item data.
    fillChoices();
    // Each box reruns the filter as soon as the user picks an entry, with errors handled by
    // RunGuarded.
    for (QComboBox *box : {cboUser, cboTabel, cboAksi})
        connect(box, &QComboBox::activated, this, [this] { RunGuarded(this, [this] { _FilterExecute(); }, qryDaftar); });

    // The selected row beside the list, its columns side by side.
    pnlPerubahan = new TAuditChangesView(this);
    pnlPerubahan->setObjectName(QStringLiteral("pnlPerubahan"));
    pnlPerubahan->setMinimumWidth(330);
    dataLayout->addWidget(pnlPerubahan);
    // The grid and the changes panel share the width in a 3:2 ratio.
    dataLayout->setStretchFactor(pnlGrid, 3);
    dataLayout->setStretchFactor(pnlPerubahan, 2);
    // The first statement uses the index-0 "Semua" entries, which carry no item data.
    SetSQL(AuditListSql(filter()));
}

// Index 0 of each box is the "all" entry and has no data. Later entries carry the user id (column
// 0, read as qlonglong) or the table or action name as item data, which filter() reads. Users are
// loaded in uname order and shown by column 1.
void TfrmDataAudit::fillChoices()
{
    cboUser->addItem(QStringLiteral("Semua user"));
    const auto users = KxDB->FDBCon->select(QStringLiteral("select iduser, uname from `user` order by uname"));
    for (int r = 0; r < users->recordCount(); ++r)
        cboUser->addItem(users->textAt(r, 1), users->valueAt(r, 0).toLongLong());
    cboTabel->addItem(QStringLiteral("Semua tabel"));
    for (const QString &table : AuditTables(*KxDB->FDBCon))
        cboTabel->addItem(table, table);
    cboAksi->addItem(QStringLiteral("Semua aksi"));
    for (const QString &action : AuditActionNames())
        cboAksi->addItem(action, action);
}

// Combines the period from the base form's date range with the item data of each box. For a
// "Semua" entry userId is an invalid QVariant, and table or action is an empty string.
TAuditFilter TfrmDataAudit::filter() const
{
    TAuditFilter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.userId = cboUser->currentData();
    f.table = cboTabel->currentData().toString();
    f.action = cboAksi->currentData().toString();
    return f;
}

// Returns a default record when the list is empty or no row is current. Otherwise it copies the
// row, including urut and iduser, which are not grid columns but must still be selected by the
// list statement. Both are narrowed to int.
TAuditRecord TfrmDataAudit::currentRecord() const
{
    TAuditRecord record;
    if (!listHasRows() || qryDaftar->recNo() < 0)
        return record;
    record.table = qryDaftar->text(QStringLiteral("tabel"));
    record.key = qryDaftar->text(QStringLiteral("kunci"));
    record.seq = int(qryDaftar->asInteger(QStringLiteral("urut")));
    record.time = qryDaftar->asDateTime(QStringLiteral("waktu"));
    record.userId = int(qryDaftar->asInteger(QStringLiteral("iduser")));
    record.userName = qryDaftar->text(QStringLiteral("uname"));
    record.computer = qryDaftar->text(QStringLiteral("komputer"));
    record.action = qryDaftar->text(QStringLiteral("aksi"));
    record.number = qryDaftar->text(QStringLiteral("nomor"));
    record.before = storedAuditPart(*qryDaftar, QStringLiteral("sebelum"));
    record.after = storedAuditPart(*qryDaftar, QStringLiteral("sesudah"));
    return record;
}

void TfrmDataAudit::showCurrent()
{
    if (!listHasRows() || qryDaftar->recNo() < 0)
        pnlPerubahan->clear();
    else
        pnlPerubahan->setRecord(currentRecord());
}

void TfrmDataAudit::_FilterExecute()
{
    SetListSQL(AuditListSql(filter()));
    TfrmDataTrans::_FilterExecute();
}

// Abort() stops the action when no row is selected. Otherwise it opens the history of the row's
// table and key, with a caption made of the table and the key joined by a space.
void TfrmDataAudit::_RiwayatExecute()
{
    if (!listHasRows() || qryDaftar->recNo() < 0)
        Abort();
    const TAuditRecord record = currentRecord();
    ShowRiwayatAudit(this, record.table, record.key, QStringLiteral("%1 %2").arg(record.table, record.key));
}

// Adds to the base filter lines the shown text of each box whose choice is not the index-0 "all"
// entry, in user, table, action order.
QStringList TfrmDataAudit::exportFilter() const
{
    QStringList lines = TfrmDataTrans::exportFilter();
    for (const QComboBox *box : {cboUser, cboTabel, cboAksi})
        if (box->currentIndex() > 0)
            lines << box->currentText();
    return lines;
}

void ShowDataAudit()
{
    ShowListForm<TfrmDataAudit>(miAudit);
}
