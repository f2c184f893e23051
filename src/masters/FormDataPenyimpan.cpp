/*
 * Cash holders are safes, bank accounts or employees, each with one currency. The list query adds
 * the employee name, the bank name and a text for the kind; these are marked read-only so only
 * penyimpan columns are written. The constructor builds the detail panel, binds the fields and
 * connects the signals, then draws the kind and applies the locks once. A radio click writes the
 * kind and clears any link the kind does not use. Dataset signals keep the radio buttons and
 * visible rows in step with the current row, and lock everything but the name unless a row is
 * being inserted.
 */
#include "masters/FormDataPenyimpan.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "forms/FieldBinder.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataBank.h"
#include "masters/MasterPicker.h"
#include "masters/PenyimpanService.h"
#include "units/KxDataset.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace {

// The case maps kind 1, 2 and 3 to their names, and any other value to an empty text. "where true"
// lets filters be appended with "and".
const QString DataPenyimpanListQuery = QStringLiteral(
    "select p.*, k.nama as karyawan, b.nama as bank, "
    "case p.jenis when 1 then 'Brankas' when 2 then 'Bank' when 3 then 'Karyawan' else '' end as namajenis "
    "from penyimpan p left join karyawan k on k.idkaryawan = p.idkaryawan "
    "left join bank b on b.idbank = p.idbank where true");

} // namespace

TfrmDataPenyimpan::TfrmDataPenyimpan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Penyimpan Uang"), ActionIcon(QStringLiteral("_Penyimpan")));
    SetSQL(DataPenyimpanListQuery);
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama/Keterangan")},
                {QStringLiteral("kodeuang"), QStringLiteral("Mata Uang"), 90}});
    SetMenuIndex(miPenyimpanUang);
    SetAuditTable(QStringLiteral("penyimpan"), QStringLiteral("idpenyimpan"));
    // Writes go to penyimpan only, keyed by idpenyimpan, even though the query joins karyawan and
    // bank.
    qryDaftar->setUpdateTable(QStringLiteral("penyimpan"), {QStringLiteral("idpenyimpan")});
    // These columns exist only through the joins and the case. Marking them read-only keeps saving
    // from trying to write them.
    qryDaftar->setReadOnlyFields({QStringLiteral("karyawan"), QStringLiteral("bank"), QStringLiteral("namajenis")});
    buildDetail();
    bindFields();
    connectRows();

    // Both are run once here because the signals connected above react only to later changes.
    showJenis();
    applyLocks();
}

void TfrmDataPenyimpan::buildDetail()
{
    edtId = new QLineEdit(pnlDtl);
    edtId->setObjectName(QStringLiteral("edtId"));
    // The id box takes focus only on a click, so Tab skips it; the id is display only.
    edtId->setFocusPolicy(Qt::ClickFocus);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(30);
    cmbMataUang = new QComboBox(pnlDtl);
    cmbMataUang->setObjectName(QStringLiteral("cmbMataUang"));
    auto *jenis = new QWidget(pnlDtl);
    auto *jenisLayout = new QHBoxLayout(jenis);
    jenisLayout->setContentsMargins(0, 0, 0, 0);
    rbBrankas = new QRadioButton(QStringLiteral("Brankas"), jenis);
    rbBrankas->setObjectName(QStringLiteral("rbBrankas"));
    rbBank = new QRadioButton(QStringLiteral("Bank"), jenis);
    rbBank->setObjectName(QStringLiteral("rbBank"));
    // Cash in an employee's hand: what a field officer collects before it
    // reaches the safe.
    rbKaryawan = new QRadioButton(QStringLiteral("Karyawan"), jenis);
    rbKaryawan->setObjectName(QStringLiteral("rbKaryawan"));
    jenisLayout->addWidget(rbBrankas);
    jenisLayout->addWidget(rbBank);
    jenisLayout->addWidget(rbKaryawan);
    jenisLayout->addStretch();
    // Each button is registered under its kind as group id, so idClicked passes the kind straight
    // to jenisChosen.
    grpJenis = new QButtonGroup(this);
    grpJenis->addButton(rbBrankas, jpBrankas);
    grpJenis->addButton(rbBank, jpBank);
    grpJenis->addButton(rbKaryawan, jpKaryawan);
    bank = MakeSearchField(pnlDtl, QStringLiteral("edtBank"), QStringLiteral("btnCariBank"));
    karyawan = MakeSearchField(pnlDtl, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    edtKaryawan = karyawan.edit;

    dtlLayout->addRow(QStringLiteral("ID"), edtId);
    dtlLayout->addRow(QStringLiteral("Nama / Keterangan"), edtNama);
    dtlLayout->addRow(QStringLiteral("Mata Uang"), cmbMataUang);
    dtlLayout->addRow(QStringLiteral("Jenis Penyimpan"), jenis);
    // The labels are kept as members so showJenis can hide each one together with its row.
    m_lblBank = new QLabel(QStringLiteral("Bank"), pnlDtl);
    m_lblKaryawan = new QLabel(QStringLiteral("Karyawan"), pnlDtl);
    dtlLayout->addRow(m_lblBank, bank.row);
    dtlLayout->addRow(m_lblKaryawan, karyawan.row);
}

void TfrmDataPenyimpan::bindFields()
{
    fields->bindDisplay(edtId, QStringLiteral("idpenyimpan"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    // The lookup lists the reference currency first (acuan desc), then the rest by code. It shows
    // "code - name" while storing only the code.
    fields->bindLookup(cmbMataUang, QStringLiteral("kodeuang"),
                       QStringLiteral("select kodeuang, concat(kodeuang, ' - ', namauang) as tampil from matauang "
                                      "order by acuan desc, kodeuang"),
                       QStringLiteral("kodeuang"), QStringLiteral("tampil"));
    // The id columns are tied to the name boxes, so a refusal on idbank or idkaryawan focuses the
    // box that shows the name.
    SetFieldWidget(bank.edit, QStringLiteral("idbank"));
    fields->bindDisplay(bank.edit, QStringLiteral("bank"));
    SetFieldWidget(edtKaryawan, QStringLiteral("idkaryawan"));
    fields->bindDisplay(edtKaryawan, QStringLiteral("karyawan"));
}

void TfrmDataPenyimpan::connectRows()
{
    // Only clicks reach jenisChosen; the checks set by showJenis run under a signal blocker.
    connect(grpJenis, &QButtonGroup::idClicked, this, [this](int id) { jenisChosen(id); });
    bindPick(bank, CariBank, [this](const TDataBank &picked) {
        qryDaftar->setValue(QStringLiteral("idbank"), picked.id);
        qryDaftar->setValue(QStringLiteral("bank"), picked.nama);
    });
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &picked) {
        qryDaftar->setValue(QStringLiteral("idkaryawan"), picked.id);
        qryDaftar->setValue(QStringLiteral("karyawan"), picked.nama);
    });
    SetNewRowDefaults(PenyimpanFields());
    SetRowService<TPenyimpanInput>(
        PenyimpanFields(), [](TKxConnection &c, const TPenyimpanInput &in) { return SavePenyimpan(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeletePenyimpan(c, id.toLongLong()); });
    // Connected after the field binder, so that the locks win over its
    // enabling of the fields.
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] { applyLocks(); });
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showJenis(); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { showJenis(); });
    connect(qryDaftar, &TKxDataset::fieldChanged, this, [this] { showJenis(); });
}

void TfrmDataPenyimpan::showJenis()
{
    // A row exists while editing (an insert may not have a record number yet) or when positioned
    // on a record. With no row, jenis is 0, so nothing is checked and both link rows are hidden.
    const bool row = qryDaftar->isOpen() && (qryDaftar->isEditing() || qryDaftar->recNo() >= 0);
    const int jenis = row ? int(qryDaftar->asInteger(QStringLiteral("jenis"))) : 0;
    {
        // Nothing checked for a kind the choice does not offer.
        QSignalBlocker block(grpJenis);
        // An exclusive group will not let its checked button be unchecked. Turning exclusivity off
        // lets all three be cleared when jenis is 0. The blocker keeps these changes from firing
        // idClicked back into jenisChosen.
        grpJenis->setExclusive(false);
        rbBrankas->setChecked(jenis == 1);
        rbBank->setChecked(jenis == jpBank);
        rbKaryawan->setChecked(jenis == jpKaryawan);
        grpJenis->setExclusive(true);
    }
    // The bank row shows only for a bank kind and the employee row only for an employee kind; for
    // a safe, both stay hidden.
    m_lblBank->setVisible(jenis == jpBank);
    bank.row->setVisible(jenis == jpBank);
    m_lblKaryawan->setVisible(jenis == jpKaryawan);
    karyawan.row->setVisible(jenis == jpKaryawan);
}

void TfrmDataPenyimpan::jenisChosen(int jenis)
{
    // Outside editing nothing is written, so a click cannot change a row that is not in edit.
    if (!qryDaftar->isEditing())
        return;
    qryDaftar->setValue(QStringLiteral("jenis"), jenis);
    // A kind without a bank or an employee clears that link and its shown name. For example,
    // switching from Bank to Brankas nulls idbank and bank, so no stale link is saved.
    if (jenis != 2) {
        qryDaftar->setValue(QStringLiteral("idbank"), QVariant());
        qryDaftar->setValue(QStringLiteral("bank"), QString());
    }
    if (jenis != jpKaryawan) {
        qryDaftar->setValue(QStringLiteral("idkaryawan"), QVariant());
        qryDaftar->setValue(QStringLiteral("karyawan"), QString());
    }
    // Redraws the rows at once for the newly chosen kind.
    showJenis();
}

void TfrmDataPenyimpan::applyLocks()
{
    // A new row may choose everything; a stored one only its name.
    const bool inserting = qryDaftar->state() == TKxDataset::Insert;
    cmbMataUang->setEnabled(inserting);
    rbBrankas->setEnabled(inserting);
    rbBank->setEnabled(inserting);
    rbKaryawan->setEnabled(inserting);
    bank.button->setEnabled(inserting);
    karyawan.button->setEnabled(inserting);
    // The rows are redrawn after the locks, because which rows show follows the row's kind.
    showJenis();
}

void TfrmDataPenyimpan::focusFirstField()
{
    edtNama->setFocus();
}

void ShowDataPenyimpan()
{
    ShowListForm<TfrmDataPenyimpan>(miPenyimpanUang);
}

bool CariPenyimpan(const QString &keyword, TDataPenyimpan &result)
{
    // Clearing first means a false return leaves a null id and jenis 0.
    result = TDataPenyimpan();
    auto form = std::make_unique<TfrmDataPenyimpan>();
    TKxDataset *row = RunMasterPicker(form.get(), keyword, miPenyimpanUang);
    if (!row)
        return false;
    result.id = row->value(QStringLiteral("idpenyimpan"));
    // The kind is copied as a number, and namajenis as the text the list query built from it.
    result.jenis = int(row->asInteger(QStringLiteral("jenis")));
    result.nama = row->text(QStringLiteral("nama"));
    result.kodeUang = row->text(QStringLiteral("kodeuang"));
    result.namaJenis = row->text(QStringLiteral("namajenis"));
    return true;
}
