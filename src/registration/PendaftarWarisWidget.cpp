/*
 * Edits a list of TPendaftarWaris lines in a small form beside a table, one line at a time.
 * m_editRow holds the state: -2 when nothing is being edited, -1 while a new line is being added
 * (Tambah), or the model row being changed (Edit or a double-click). post() writes the form back
 * into the model, and cancel() drops it. setEditing() enables either the form with its OK/Cancel
 * buttons or the list buttons, never both. A caller that saves the whole record calls
 * postPending() first, so that an open edit is either kept or blocks the save.
 */
#include "registration/PendaftarWarisWidget.h"

#include "forms/Glyphs.h"
#include "units/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TPendaftarWarisWidget::TPendaftarWarisWidget(QWidget *parent)
    : QWidget(parent)
{
    // The grid shows only Nama and Hubungan; a line's tglLahir and keterangan appear only in the
    // form while that line is edited.
    m_model = new TLineModel<TPendaftarWaris>(
        {{QStringLiteral("Nama"), [](const TPendaftarWaris &w) { return QVariant(w.nama); }},
         {QStringLiteral("Hubungan"), [](const TPendaftarWaris &w) { return QVariant(w.hubungan); }}},
        this);
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    edtNama = new QLineEdit(fields);
    edtNama->setObjectName(QStringLiteral("edtNamaWaris"));
    edtNama->setMaxLength(60);
    edtHubungan = new QLineEdit(fields);
    edtHubungan->setObjectName(QStringLiteral("edtHubunganWaris"));
    edtHubungan->setMaxLength(20);
    dtpTglLahir = new QDateEdit(fields);
    dtpTglLahir->setObjectName(QStringLiteral("dtpTglLahirWaris"));
    dtpTglLahir->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTglLahir->setCalendarPopup(true);
    edtKeterangan = new QLineEdit(fields);
    edtKeterangan->setObjectName(QStringLiteral("edtKeteranganWaris"));
    edtKeterangan->setMaxLength(100);
    form->addRow(QStringLiteral("Nama"), edtNama);
    form->addRow(QStringLiteral("Hubungan"), edtHubungan);
    form->addRow(QStringLiteral("Tanggal Lahir"), dtpTglLahir);
    form->addRow(QStringLiteral("Keterangan"), edtKeterangan);
    auto *buttons = new QHBoxLayout;
    // setAutoDefault(false) keeps Enter in a field from pressing one of these buttons when the
    // widget sits in a dialog.
    auto button = [&](const QString &name, const QString &text, int glyph) {
        auto *b = new QPushButton(Glyph(glyph), text, fields);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnTambah = button(QStringLiteral("btnTambahWaris"), QStringLiteral("Tambah"), glInsert);
    btnEdit = button(QStringLiteral("btnEditWaris"), QStringLiteral("Edit"), glEdit);
    btnHapus = button(QStringLiteral("btnHapusWaris"), QStringLiteral("Hapus"), glDelete);
    // The OK and Cancel buttons show only a glyph, so their tooltip carries the text.
    btnPost = button(QStringLiteral("btnPostWaris"), QString(), glOk);
    btnPost->setToolTip(QStringLiteral("Simpan"));
    btnCancel = button(QStringLiteral("btnCancelWaris"), QString(), glCancel);
    btnCancel->setToolTip(QStringLiteral("Batal"));
    form->addRow(buttons);
    layout->addWidget(fields, 1);
    grdWaris = new QTableView(this);
    grdWaris->setObjectName(QStringLiteral("grdWaris"));
    grdWaris->setModel(m_model);
    grdWaris->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWaris->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWaris->verticalHeader()->hide();
    grdWaris->verticalHeader()->setDefaultSectionSize(20);
    grdWaris->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdWaris, 1);

    connect(btnTambah, &QPushButton::clicked, this, [this] { startEdit(-1); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        // With no current row, Edit does nothing.
        if (grdWaris->currentIndex().isValid())
            startEdit(grdWaris->currentIndex().row());
    });
    connect(btnHapus, &QPushButton::clicked, this, [this] { remove(); });
    connect(btnPost, &QPushButton::clicked, this, [this] { post(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // A double-click cannot land mid-edit, because setEditing(true) disables the grid; read-only
    // only needs checking here.
    connect(grdWaris, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!m_readOnly)
            startEdit(index.row());
    });
    setEditing(false);
}

void TPendaftarWarisWidget::setLines(std::vector<TPendaftarWaris> lines)
{
    m_model->setLines(std::move(lines));
    // Loading new lines drops any open edit without writing it back.
    m_editRow = -2;
    setEditing(false);
}

void TPendaftarWarisWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Turning read-only on abandons an open edit; turning it off leaves m_editRow as it was.
    if (readOnly)
        m_editRow = -2;
    setEditing(false);
}

void TPendaftarWarisWidget::setEditing(bool editing)
{
    for (QWidget *w : {static_cast<QWidget *>(edtNama), static_cast<QWidget *>(edtHubungan),
                       static_cast<QWidget *>(dtpTglLahir), static_cast<QWidget *>(edtKeterangan)})
        w->setEnabled(editing && !m_readOnly);
    btnPost->setEnabled(editing && !m_readOnly);
    btnCancel->setEnabled(editing && !m_readOnly);
    btnTambah->setEnabled(!editing && !m_readOnly);
    // Edit and Hapus need at least one line. The grid is disabled while editing so that its
    // current row cannot change under m_editRow.
    btnEdit->setEnabled(!editing && !m_readOnly && m_model->lineCount() > 0);
    btnHapus->setEnabled(!editing && !m_readOnly && m_model->lineCount() > 0);
    grdWaris->setEnabled(!editing);
}

void TPendaftarWarisWidget::startEdit(int row)
{
    if (m_readOnly)
        return;
    m_editRow = row;
    // Row -1 (Tambah) starts from an empty line. An invalid tglLahir shows as 1 January 1970,
    // because the date editor needs some date.
    const TPendaftarWaris line = row >= 0 ? m_model->line(row) : TPendaftarWaris{};
    edtNama->setText(line.nama);
    edtHubungan->setText(line.hubungan);
    dtpTglLahir->setDate(line.tglLahir.isValid() ? line.tglLahir : QDate(1970, 1, 1));
    edtKeterangan->setText(line.keterangan);
    setEditing(true);
    edtNama->setFocus();
}

// Returns true when nothing is open or post() accepted the form. It returns false when the name is
// empty: post() then returns early, so m_editRow keeps its -1 or row value and the form stays open
// for the caller to refuse the save.
bool TPendaftarWarisWidget::postPending()
{
    if (m_editRow == -2)
        return true;
    post();
    return m_editRow == -2;
}

void TPendaftarWarisWidget::post()
{
    if (edtNama->text().trimmed().isEmpty()) {
        edtNama->setFocus();
        ShowMsg(QStringLiteral("Nama ahli waris harus diisi"));
        return;
    }
    const TPendaftarWaris line{edtNama->text().trimmed(), dtpTglLahir->date(), edtHubungan->text().trimmed(),
                               edtKeterangan->text().trimmed()};
    // A row index replaces that line in place; -1 appends a new line at the end.
    if (m_editRow >= 0)
        m_model->updateLine(m_editRow, [&](TPendaftarWaris &l) { l = line; });
    else
        m_model->appendLine(line);
    m_editRow = -2;
    setEditing(false);
}

void TPendaftarWarisWidget::cancel()
{
    m_editRow = -2;
    setEditing(false);
}

void TPendaftarWarisWidget::remove()
{
    const QModelIndex current = grdWaris->currentIndex();
    if (!current.isValid() || m_readOnly)
        return;
    // There is no confirmation. setEditing(false) runs afterwards so that Edit and Hapus turn off
    // once the last line is gone.
    m_model->removeLineAt(current.row());
    setEditing(false);
}
