/*
 * Builds the shared window for one participant's passport or visa history from a
 * TRiwayatDokumenSetup, which supplies the table, key, labels, report and the service kind that
 * saves and deletes rows. SetPeserta drives the window: it stores the participant id, rewrites the
 * list query for that participant and reads the name shown in the participant field. New rows take
 * that id through the dataset's new-record hook, and insertion is refused while no participant is
 * set. The participant search button works only when AllowPesertaSearch allowed it and no row is
 * being edited; it picks through an installed picker or a plain list, then reopens the list.
 * ShowRiwayatDokumen and CariRiwayatDokumen take ownership of the passed form and run it as a
 * modal window or as a pick dialog.
 */
#include "masters/FormDataRiwayatDokumen.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/ListReport.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataKota.h"
#include "masters/RiwayatDokumenService.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

// A function-local static holds the installed picker, so SetPesertaPicker and cariPeserta share
// one instance; it starts empty, which makes cariPeserta fall back to pickFromList.
TPesertaPicker &pesertaPicker()
{
    static TPesertaPicker picker;
    return picker;
}

// A plain list of the participants, for a program without the
// participant register's own pick routine.
bool pickFromList(QVariant &idPeserta, QString &namaPeserta)
{
    // The form lives only for this call, so the id and name are copied out of the picked row
    // before it is destroyed.
    auto form = std::make_unique<TfrmData>();
    form->SetTitle(QStringLiteral("Data Peserta"), ActionIcon(QStringLiteral("_Peserta")));
    form->SetSQL(QStringLiteral("select idpeserta, noktp, nama, alamat from peserta where nonaktif = 0"));
    form->SetColumns({{QStringLiteral("noktp"), QStringLiteral("No KTP"), 130},
                      {QStringLiteral("nama"), QStringLiteral("Nama")},
                      {QStringLiteral("alamat"), QStringLiteral("Alamat")}});
    form->SetMenuIndex(miPeserta);
    form->pnlButton->hide();
    // A null row means nothing was picked, and both outputs are left untouched.
    TKxDataset *row = RunPicker(form.get(), QString(), miPeserta);
    if (!row)
        return false;
    idPeserta = row->value(QStringLiteral("idpeserta"));
    namaPeserta = row->text(QStringLiteral("nama"));
    return true;
}

} // namespace

void SetPesertaPicker(const TPesertaPicker &picker)
{
    // Every history window reads this same static, so the new picker is used from the next search
    // on.
    pesertaPicker() = picker;
}

TfrmDataRiwayatDokumen::TfrmDataRiwayatDokumen(const TRiwayatDokumenSetup &setup, QWidget *parent)
    : TfrmDataDtl(parent)
    , m_setup(setup)
{
    SetTitle(setup.title, ActionIcon(setup.actionName));
    // The number column's caption comes from the document name, for example "No. Paspor" or "No.
    // Visa".
    SetColumns({{QStringLiteral("nomor"), QStringLiteral("No. ") + setup.documentName, 130},
                {QStringLiteral("nama"), QStringLiteral("Nama")}});
    SetMenuIndex(setup.menuIndex);
    SetReport(ReportDir() + setup.reportFile, setup.reportAlias);
    // Starts with no participant, so the list query matches no row until a caller sets one; this
    // runs before the participant search field is made below, which SetPeserta checks for.
    SetPeserta(QVariant());
    // The key the pick dialog returns.
    qryDaftar->setUpdateTable(setup.table, {setup.keyField});

    peserta = MakeSearchField(pnlDtl, QStringLiteral("edtPeserta"), QStringLiteral("btnCariPeserta"));
    peserta.button->setProperty("jelavaAlwaysEnabled", true);
    edtNama = new QLineEdit(pnlDtl);
    edtNama->setObjectName(QStringLiteral("edtNama"));
    edtNama->setMaxLength(60);
    kota = MakeSearchField(pnlDtl, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    edtNomor = new QLineEdit(pnlDtl);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(20);
    dtpTanggal = new QDateEdit(pnlDtl);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpBerlaku = new QDateEdit(pnlDtl);
    dtpBerlaku->setObjectName(QStringLiteral("dtpBerlaku"));
    // Long dates with the Indonesian month names, whatever the system's language.
    for (QDateEdit *date : {dtpTanggal, dtpBerlaku}) {
        date->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        date->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    }
    dtlLayout->addRow(QStringLiteral("Peserta"), peserta.row);
    dtlLayout->addRow(QStringLiteral("Nama ") + setup.documentName, edtNama);
    dtlLayout->addRow(QStringLiteral("Nama Kota"), kota.row);
    dtlLayout->addRow(QStringLiteral("No. ") + setup.documentName, edtNomor);
    dtlLayout->addRow(QStringLiteral("Tanggal"), dtpTanggal);
    dtlLayout->addRow(QStringLiteral("Berlaku s/d"), dtpBerlaku);
    // A refusal of the participant or the city focuses its search field.
    SetFieldWidget(peserta.edit, QStringLiteral("idpeserta"));
    SetFieldWidget(kota.edit, QStringLiteral("idkota"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    // Only the city name is shown here, taken from the joined kota column; the stored idkota is
    // set by the pick below.
    fields->bindDisplay(kota.edit, QStringLiteral("kota"));
    fields->bindText(edtNomor, QStringLiteral("nomor"));
    fields->bindDate(dtpTanggal, QStringLiteral("tanggal"));
    fields->bindDate(dtpBerlaku, QStringLiteral("tglberlaku"));
    // The typed text is ignored, so every search goes through cariPeserta and its checks.
    bindPickAction(peserta, [this](const QString &) { cariPeserta(); });
    // A keyword of one or two characters would be taken as a province id:
    // a typed letter opens the whole list.
    bindPick<TDataKota>(kota, [](const QString &, TDataKota &picked) { return CariKota(QString(), picked); },
                        [this](const TDataKota &picked) {
                            // Both the id and the joined name are written into the row, so the
                            // field shows the new city before the row is saved.
                            qryDaftar->setValue(QStringLiteral("idkota"), picked.idKota);
                            qryDaftar->setValue(QStringLiteral("kota"), picked.namaKota);
                        });
    // Each change of the dataset's edit state re-evaluates the button, so it stays disabled while
    // a row is added or changed.
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] { updatePesertaButton(); });
    updatePesertaButton();

    // A new row copies the current participant id, so a document is stored under the participant
    // the list is filtered to; a null id here is what _InsertExecute refuses.
    qryDaftar->OnNewRecord.push_back([this](TKxDataset &row) { row.setValue(QStringLiteral("idpeserta"), m_idPeserta); });
    // The save and delete lambdas capture this pointer, so the kind must outlive the form.
    const TRiwayatDokumenKind *kind = setup.kind;
    SetRowService<TRiwayatDokumenInput>(
        kind->fields(),
        [kind](TKxConnection &c, const TRiwayatDokumenInput &in) { return SaveRiwayatDokumen(c, *kind, in); },
        [kind](TKxConnection &c, const QVariant &id) { DeleteRiwayatDokumen(c, *kind, id); });
}

void TfrmDataRiwayatDokumen::SetPeserta(const QVariant &idPeserta)
{
    // Null or empty input gives a null id; anything else becomes a 64-bit integer, for example
    // "42" becomes 42.
    m_idPeserta = idPeserta.isNull() || idPeserta.toString().isEmpty() ? QVariant() : QVariant(idPeserta.toLongLong());
    // Without a participant the condition matches no row.
    const QString id = m_idPeserta.isNull() ? QStringLiteral("null") : SqlLiteral(m_idPeserta);
    // For table "visa" and id 42 this reads "select p.*, k.nama kota from visa p left join kota k
    // on k.idkota=p.idkota where p.idpeserta=42"; the left join keeps documents without a city.
    SetSQL(QStringLiteral("select p.*, k.nama kota from %1 p left join kota k on k.idkota=p.idkota where p.idpeserta=%2")
               .arg(m_setup.table, id));
    if (peserta.edit) {
        // The name is queried from the database rather than taken from the picker, so a call with
        // only an id still fills the field.
        const QString nama = m_idPeserta.isNull()
            ? QString()
            : KxDB->GetValue(QStringLiteral("select nama from peserta where idpeserta=%1").arg(id), vkText).toString();
        peserta.edit->setText(nama);
    }
}

QString TfrmDataRiwayatDokumen::namaPeserta() const
{
    // Returns the name SetPeserta put in the field, so the report and the pick result use the same
    // text.
    return peserta.edit ? peserta.edit->text() : QString();
}

void TfrmDataRiwayatDokumen::AllowPesertaSearch(bool allow)
{
    m_pesertaSearch = allow;
    updatePesertaButton();
}

void TfrmDataRiwayatDokumen::updatePesertaButton()
{
    // The button is enabled only when searching is allowed for this window and no row is in insert
    // or edit; otherwise a new participant would re-filter the list beneath an open edit.
    if (peserta.button)
        peserta.button->setEnabled(m_pesertaSearch && !qryDaftar->isEditing());
}

void TfrmDataRiwayatDokumen::cariPeserta()
{
    // Repeats the button's conditions at the moment the search runs.
    if (!m_pesertaSearch || qryDaftar->isEditing())
        return;
    QVariant id;
    QString nama;
    // An installed picker takes precedence; with none, the plain participant list is used.
    const bool picked = pesertaPicker() ? pesertaPicker()(id, nama) : pickFromList(id, nama);
    // A pick that returns true without an id changes nothing; the returned name is unused because
    // SetPeserta reads it again.
    if (!picked || id.isNull())
        return;
    SetPeserta(id);
    // Reopening runs the new query, so the list shows the chosen participant's documents.
    openList();
}

void TfrmDataRiwayatDokumen::_InsertExecute()
{
    TfrmData::_InsertExecute();
    // A document always belongs to a participant.
    CheckRequired(peserta.edit, QStringLiteral("Peserta"), m_idPeserta.isNull());
    TfrmDataDtl::_InsertExecute();
}

void TfrmDataRiwayatDokumen::_OnPrepareReport()
{
    TfrmDataDtl::_OnPrepareReport();
    // The variable is set only when a report exists, and it takes the name from the participant
    // field.
    if (report())
        report()->setVariable(QStringLiteral("NamaPeserta"), namaPeserta());
}

void TfrmDataRiwayatDokumen::focusFirstField()
{
    // Focus skips the participant field and the name and starts at the document number.
    edtNomor->setFocus();
}

int ShowRiwayatDokumen(TfrmDataRiwayatDokumen *form, const QVariant &idPeserta)
{
    if (!HasRight(form->MenuIndex(), rmView)) {
        delete form;
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    }
    // From here the form is owned locally and deleted when the modal run returns.
    std::unique_ptr<TfrmDataRiwayatDokumen> owned(form);
    form->SetPeserta(idPeserta);
    // Search is allowed only when no participant was given, so a window opened for one participant
    // stays fixed to it; with a null id the user must pick one first.
    form->AllowPesertaSearch(form->idPeserta().isNull());
    form->openList();
    CenterOnMainWindow(form);
    return ExecModal(form);
}

bool CariRiwayatDokumen(TfrmDataRiwayatDokumen *form, const QVariant &idPeserta, const QString &keyword,
                        TDataRiwayatDokumen &result)
{
    // Cleared first, so a caller whose pick is cancelled sees a null id.
    result = TDataRiwayatDokumen();
    std::unique_ptr<TfrmDataRiwayatDokumen> owned(form);
    form->SetPeserta(idPeserta);
    form->AllowPesertaSearch(form->idPeserta().isNull());
    TKxDataset *row = RunPicker(form, keyword, form->MenuIndex());
    if (!row)
        return false;
    // The key column is read by the first key field that setUpdateTable received from
    // setup.keyField, idpaspor or idvisa.
    result.id = row->value(form->qryDaftar->keyFields().value(0));
    // The ids are narrowed to int to fit TDataRiwayatDokumen.
    result.idPeserta = int(row->asInteger(QStringLiteral("idpeserta")));
    result.idKota = int(row->asInteger(QStringLiteral("idkota")));
    // The participant name comes from the form's field because the list query selects only the
    // document columns and the city name.
    result.namaPeserta = form->namaPeserta();
    result.nama = row->text(QStringLiteral("nama"));
    result.nomor = row->text(QStringLiteral("nomor"));
    result.namaKota = row->text(QStringLiteral("kota"));
    result.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    result.tglBerlaku = row->asDateTime(QStringLiteral("tglberlaku"));
    return true;
}
