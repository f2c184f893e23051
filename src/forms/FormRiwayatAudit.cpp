/*
 * A modal audit-history window for one table and key. The constructor splits the body into a
 * read-only line grid over m_records and a changes view, then loads the records. The vector
 * m_records is both the model's lines and the index base for showRow. Rows chosen by the user
 * (currentRowChanged) or by selectRow pass the record at that index to the changes view.
 * ShowRiwayatAudit builds the form, drops it with a notice when no records exist, and otherwise
 * runs it modally and deletes it.
 */
#include "forms/FormRiwayatAudit.h"

#include "forms/AuditChangesView.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/LineModel.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QVBoxLayout>

TfrmRiwayatAudit::TfrmRiwayatAudit(const QString &table, const QString &key, const QString &title, QWidget *parent)
    : TfrmBase(parent)
    , m_table(table)
    , m_key(key)
{
    setObjectName(QStringLiteral("frmRiwayatAudit"));
    setModal(true);
    setWindowTitle(QStringLiteral("Riwayat"));
    SetTitle(QStringLiteral("Riwayat %1").arg(title));
    resize(900, 600);

    auto *splitter = new QSplitter(Qt::Vertical, body());
    m_model = new TLineModel<TAuditRecord>(
        {
            {QStringLiteral("Waktu"), [](const TAuditRecord &r) { return QVariant(r.time); }, nullptr, TLineFormat::DateTime},
            {QStringLiteral("User"), [](const TAuditRecord &r) { return QVariant(r.userName); }},
            {QStringLiteral("Komputer"), [](const TAuditRecord &r) { return QVariant(r.computer); }},
            {QStringLiteral("Aksi"), [](const TAuditRecord &r) { return QVariant(r.action); }},
            {QStringLiteral("Nomor"), [](const TAuditRecord &r) { return QVariant(r.number); }},
        },
        this);
    m_model->setReadOnly(true);
    m_list = new TLineGrid(splitter);
    m_list->setObjectName(QStringLiteral("grdRiwayat"));
    m_list->setLines(m_model);
    m_list->setReadOnly(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setColumnWidths({130, 110, 130, 90, 0});
    m_changes = new TAuditChangesView(splitter);
    m_changes->setObjectName(QStringLiteral("pnlPerubahan"));
    splitter->addWidget(m_list);
    splitter->addWidget(m_changes);
    // Extra height is shared 2:3, so the list gets two fifths and the changes view three fifths.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    bodyLayout()->addWidget(splitter, 1);
    // The connection is made before reload, so the first selection already fills the changes view.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showRow(current.row()); });
    reload();
}

void TfrmRiwayatAudit::reload()
{
    m_records = LoadAuditHistory(*KxDB->FDBCon, m_table, m_key);
    m_model->setLines(m_records);
    // The last row is selected: with 5 records, row 4.
    if (!m_records.empty())
        selectRow(int(m_records.size()) - 1);
    else
        m_changes->clear();
}

int TfrmRiwayatAudit::currentRow() const
{
    return m_list->currentIndex().row();
}

void TfrmRiwayatAudit::selectRow(int row)
{
    // showRow is also called directly, so the view is refreshed even when the current index does
    // not change.
    m_list->setCurrentIndex(m_model->index(row, 0));
    showRow(row);
}

void TfrmRiwayatAudit::showRow(int row)
{
    // An invalid index (row -1 when nothing is current) or a row past the records clears the view.
    if (row < 0 || row >= int(m_records.size())) {
        m_changes->clear();
        return;
    }
    m_changes->setRecord(m_records[std::size_t(row)]);
}

void ShowRiwayatAudit(QWidget *parent, const QString &table, const QString &key, const QString &title)
{
    auto *form = new TfrmRiwayatAudit(table, key, title, parent);
    // The constructor has already loaded the records. With none, the form is deleted unshown and a
    // notice is shown instead.
    if (form->records().empty()) {
        delete form;
        ShowInfo(QStringLiteral("Belum ada riwayat perubahan untuk data ini"));
        return;
    }
    // ExecModal turns off delete-on-close, so this delete is the only one.
    ExecModal(form);
    delete form;
}
