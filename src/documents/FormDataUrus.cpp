/*
 * Builds the processing list of one travel document kind on top of the shared document list. It
 * reads each processing row together with its application, applicant, employee, payment holder and
 * the resulting document with its city, and leaves out cancelled applications. A collapsible side
 * panel shows the current row's result fields, and it is refreshed whenever the dataset's current
 * row changes or its data is reset. updateActions and the Execute methods split the work into two
 * phases by the jadi and diambil flags: the processing record can be changed only before jadi, and
 * the result only after jadi and before diambil. Printing switches between the processing report
 * and the result report by resetting the report template before each print.
 */
#include "documents/FormDataUrus.h"

#include "documents/FormTransHasil.h"
#include "documents/FormTransUrus.h"
#include "documents/TravelDocumentService.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/ListReport.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shown by the result actions when the user lacks the right for view, edit, delete or print.
const QString ProcessingNoRightMessage = QStringLiteral("Anda tidak diperkenankan mengakses menu ini");
// Offered when a record can no longer be changed; if the user confirms, its read-only detail opens
// instead.
const QString NotChangeable = QStringLiteral("Data tidak dapat diubah.\r\nLihat detail data?");
}

TfrmDataUrus::TfrmDataUrus(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmDataDokumen(kind, QStringLiteral("u.tanggal"), parent)
{
    SetTitle(kind.processingListCaption, ActionIcon(kind.processingListAction));
    const QString k = kind.lowerName;
    // The document columns get the kind's lower-case name as suffix (nama%1, no%1, tgl%1,
    // tglberlaku%1, idkota%1, kota%1), which are the names the detail panel reads. %7 adds
    // d.provider only for kinds whose document table has one.
    SetSQL(QStringLiteral("select u.*, i.nama namapenyimpan, k.nama namakaryawan, m.nomor nopermohonan, "
                          "s.nama namapemohon, d.nama nama%1, d.nomor no%1, d.tanggal tgl%1, d.tglberlaku tglberlaku%1, "
                          "d.idkota idkota%1, o.nama kota%1%7 from %2 u left join karyawan k on k.idkaryawan = u.idkaryawan "
                          "left join penyimpan i on i.idpenyimpan = u.idpenyimpan "
                          "left join %3 m on m.%4 = u.%4 left join peserta s on s.idpeserta = m.idpeserta "
                          "left join %5 d on d.%6 = u.%6 left join kota o on o.idkota = d.idkota "
                          // A cancelled application is no longer processed.
                          "where ifnull(m.batal, 0) = 0")
               .arg(k, kind.processingTable, kind.applicationTable, kind.keyColumn, kind.documentTable,
                    kind.documentKey, kind.documentHasProvider ? QStringLiteral(", d.provider") : QString()));
    // The period range is applied to u.tanggal, the date column given to the base constructor.
    qryDaftar->setSQL(listStatement());
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 90},
                {QStringLiteral("namapemohon"), QStringLiteral("Nama Pemohon"), 130},
                {QStringLiteral("nopermohonan"), QStringLiteral("Nomor Permohonan"), 130},
                {QStringLiteral("keteranganmasuk"), QStringLiteral("Keterangan"), 95},
                {QStringLiteral("jadi"), QStringLiteral("Jadi"), 40},
                {QStringLiteral("diambil"), QStringLiteral("Diambil"), 70},
                {QStringLiteral("biaya"), QStringLiteral("Biaya"), 80},
                {QStringLiteral("namakaryawan"), QStringLiteral("Nama Karyawan"), 115}});
    checkColumns({QStringLiteral("jadi"), QStringLiteral("diambil")});

    _Insert->setText(QStringLiteral("Urus ") + kind.name);
    // Each option button copies the text of its action, so the processing wording shows in both
    // the menu and the panel.
    btnOptTambah->setText(_Insert->text());
    _Edit->setText(QStringLiteral("&Ubah Pengurusan"));
    btnOptUbah->setText(_Edit->text());
    _Delete->setText(QStringLiteral("&Hapus Pengurusan"));
    btnOptHapus->setText(_Delete->text());
    _Lihat->setText(QStringLiteral("Detail Pengurusan"));
    btnOptLihat->setText(_Lihat->text());
    _Cetak->setText(QStringLiteral("Cetak Pengurusan"));
    btnOptCetak->setText(_Cetak->text());
    QGroupBox *result = addOptionGroup(QStringLiteral("Hasil Pengurusan"));
    InsertHasil = addOptionAction(QStringLiteral("Hasil Pengurusan"), glInsert, [this] {
        ShowTransHasil(this->kind(), QVariant(), [this] { refreshList(); });
    }, result);
    LihatHasil = addOptionAction(QStringLiteral("Detail hasil"), glDetail, [this] { lihatHasil(); }, result);
    EditHasil = addOptionAction(QStringLiteral("&Ubah Hasil"), glEdit, [this] { editHasil(); }, result);
    DeleteHasil = addOptionAction(QStringLiteral("&Hapus Hasil"), glDelete, [this] { deleteHasil(); }, result);
    CetakHasil = addOptionAction(QStringLiteral("Cetak Hasil"), glPrint, [this] { cetakHasil(); }, result);
    // The panel is built before scrollOptions, and it connects to qryDaftar, which must already
    // have its statement set.
    buildDetailPanel();

    SetMenuIndex(kind.processingMenu);
    SetAuditTable(kind.processingTable, kind.keyColumn);
    SetReport(ReportDir() + kind.processingListTemplate, kind.processingListAlias);
    scrollOptions();
}

void TfrmDataUrus::buildDetailPanel()
{
    const TTravelDocumentKind &k = kind();
    pnlHasil = new QFrame(this);
    pnlHasil->setObjectName(QStringLiteral("pnlHasil"));
    pnlHasil->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(pnlHasil);
    layout->setContentsMargins(4, 4, 4, 4);
    btnHasil = new QToolButton(pnlHasil);
    btnHasil->setObjectName(QStringLiteral("btnHasil"));
    btnHasil->setText(QStringLiteral("Detail Data Hasil Pengurusan ") + k.name);
    btnHasil->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnHasil->setCheckable(true);
    btnHasil->setChecked(true);
    btnHasil->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(btnHasil);
    pnlHasilFields = new QWidget(pnlHasil);
    auto *form = new QFormLayout(pnlHasilFields);
    form->setContentsMargins(0, 0, 0, 0);
    // Each field is registered with the list column it shows, so showResult can fill every field
    // in one loop.
    auto display = [this, form](const QString &caption, const QString &column) {
        auto *edit = new QLineEdit(pnlHasilFields);
        edit->setObjectName(QStringLiteral("edt_") + column);
        edit->setReadOnly(true);
        form->addRow(caption, edit);
        m_resultFields.emplace_back(edit, column);
    };
    display(QStringLiteral("Tanggal Selesai"), QStringLiteral("tglkeluar"));
    display(QStringLiteral("Nomor Nota"), QStringLiteral("nomornota"));
    display(QStringLiteral("Total Biaya"), QStringLiteral("biaya"));
    display(QStringLiteral("Keterangan"), QStringLiteral("keterangankeluar"));
    auto *diambil = new QCheckBox(pnlHasilFields);
    diambil->setObjectName(QStringLiteral("chkDiambil"));
    diambil->setEnabled(false);
    form->addRow(QStringLiteral("Diambil"), diambil);
    // Diambil is a disabled check box registered in the same list; showResult tells it apart by
    // its type.
    m_resultFields.emplace_back(diambil, QStringLiteral("diambil"));
    // These column names must match the aliases built from lowerName in the constructor's
    // statement, or their fields stay empty.
    display(QStringLiteral("Nomor ") + k.name, QStringLiteral("no") + k.lowerName);
    display(QStringLiteral("Kota"), QStringLiteral("kota") + k.lowerName);
    display(QStringLiteral("Tanggal ") + k.name, QStringLiteral("tgl") + k.lowerName);
    display(QStringLiteral("Tgl Berlaku"), QStringLiteral("tglberlaku") + k.lowerName);
    display(QStringLiteral("Dibayar via"), QStringLiteral("namapenyimpan"));
    display(QStringLiteral("Nama di ") + k.name, QStringLiteral("nama") + k.lowerName);
    layout->addWidget(pnlHasilFields);
    layout->addStretch();
    pnlHasil->setFixedWidth(270);
    // Collapsing hides the fields and shrinks the panel from 270 to 30 pixels, leaving only a "<"
    // button to reopen it.
    connect(btnHasil, &QToolButton::toggled, this, [this](bool open) {
        pnlHasilFields->setVisible(open);
        pnlHasil->setFixedWidth(open ? 270 : 30);
        btnHasil->setText(open ? QStringLiteral("Detail Data Hasil Pengurusan ") + kind().name : QStringLiteral("<"));
    });
    dataLayout->addWidget(pnlHasil);
    // Refilling on both the current-row change and the data reset keeps the panel in step with the
    // grid after moving and after a refresh.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] { showResult(); });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] { showResult(); });
}

void TfrmDataUrus::showResult()
{
    // The result of the current row as the list formats it; empty while
    // the document has not come back.
    const bool result = !currentId().isNull() && currentJadi();
    for (const auto &[widget, column] : m_resultFields) {
        const int field = qryDaftar->fieldIndex(column);
        if (auto *check = qobject_cast<QCheckBox *>(widget))
            check->setChecked(result && qryDaftar->asInteger(column) != 0);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setText(result && field >= 0 ? qryDaftar->displayText(field) : QString());
    }
}

bool TfrmDataUrus::currentJadi() const
{
    return currentInteger(QStringLiteral("jadi")) != 0;
}

bool TfrmDataUrus::currentDiambil() const
{
    return currentInteger(QStringLiteral("diambil")) != 0;
}

void TfrmDataUrus::refreshList()
{
    _RefreshExecute();
}

void TfrmDataUrus::updateActions()
{
    TfrmDataDokumen::updateActions();
    // CetakHasil is the last action the constructor makes, so while it is null the other result
    // actions may not exist yet.
    if (!CetakHasil)
        return;   // still being built
    const bool row = !currentId().isNull();
    const bool jadi = currentJadi();
    const bool diambil = currentDiambil();
    // The processing record itself can be edited or deleted only before its result (jadi) is
    // recorded.
    _Edit->setEnabled(_Edit->isEnabled() && row && !jadi);
    _Delete->setEnabled(_Delete->isEnabled() && row && !jadi);
    InsertHasil->setEnabled(canInsert());
    LihatHasil->setEnabled(canView() && row && jadi);
    // A result can be changed or removed only after it is recorded (jadi) and before the document
    // is collected (diambil).
    EditHasil->setEnabled(canEdit() && row && jadi && !diambil);
    DeleteHasil->setEnabled(canDelete() && row && jadi && !diambil);
    CetakHasil->setEnabled(canPrint() && row && jadi);
}

void TfrmDataUrus::_InsertExecute()
{
    TfrmDataDokumen::_InsertExecute();
    ShowTransUrus(kind(), QVariant(), [this] { refreshList(); });
}

void TfrmDataUrus::_EditExecute()
{
    TfrmDataDokumen::_EditExecute();
    const QVariant id = currentId();
    if (id.isNull())
        return;
    // Once jadi, the record is not edited, but the user may open its detail instead.
    if (!currentJadi())
        ShowTransUrus(kind(), id, [this] { refreshList(); });
    else if (Confirm(NotChangeable))
        _LihatExecute();
}

void TfrmDataUrus::_DeleteExecute()
{
    if (currentId().isNull())
        Abort();
    // diambil is checked before jadi, so a collected document reports the kind's handed-over
    // message first.
    if (currentDiambil())
        ShowMsg(kind().handedOver, true);
    if (currentJadi())
        ShowMsg(QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses"), true);
    TfrmDataDokumen::_DeleteExecute();
}

void TfrmDataUrus::_OnDelete()
{
    // The service deletes the processing record by its key, and the dataset is then refreshed.
    DeleteUrus(*KxDB->FDBCon, kind(), currentId().toLongLong());
    KxDB->RefreshDataset(qryDaftar, 0);
}

void TfrmDataUrus::_LihatExecute()
{
    TfrmDataDokumen::_LihatExecute();
    if (!currentId().isNull())
        ShowUrusView(kind(), this, currentId());
}

void TfrmDataUrus::lihatHasil()
{
    if (!canView())
        ShowError(ProcessingNoRightMessage, true);
    if (!currentId().isNull() && currentJadi())
        ShowHasilView(kind(), this, currentId());
}

void TfrmDataUrus::editHasil()
{
    if (!canEdit())
        ShowError(ProcessingNoRightMessage, true);
    const QVariant id = currentId();
    // Without a recorded result there is nothing to edit; a collected result offers its detail
    // view instead.
    if (id.isNull() || !currentJadi())
        return;
    if (!currentDiambil())
        ShowTransHasil(kind(), id, [this] { refreshList(); });
    else if (Confirm(NotChangeable))
        lihatHasil();
}

void TfrmDataUrus::deleteHasil()
{
    const QVariant id = currentId();
    if (id.isNull() || !currentJadi())
        return;
    // The handed-over check comes before the rights check and the confirmation, so a collected
    // result is refused first.
    if (currentDiambil())
        ShowMsg(kind().handedOver, true);
    if (!canDelete())
        ShowError(ProcessingNoRightMessage, true);
    if (!Confirm(QStringLiteral("Yakin ingin menghapus data?")))
        Abort();
    // ClearHasil removes the result from this processing record, and refreshList reads the list
    // again so jadi and the panel update.
    ClearHasil(*KxDB->FDBCon, kind(), id.toLongLong());
    refreshList();
}

void TfrmDataUrus::printList(const QString &templateName, const QString &alias)
{
    // The report is made again with the chosen template and its alias.
    if (report())
        report()->closeWindows();
    SetReport(ReportDir() + templateName, alias);
    // _OnPrepareReport reads this flag to set the title, so it is set before the base print runs.
    m_printingResult = templateName == kind().resultListTemplate;
    TfrmDataDokumen::_CetakExecute();
}

void TfrmDataUrus::_OnPrepareReport()
{
    TfrmDataDokumen::_OnPrepareReport();
    // Only the result report gets the "Data Hasil Pengurusan" title variable.
    if (report() && m_printingResult)
        report()->setVariable(QStringLiteral("Judul"), QStringLiteral("Data Hasil Pengurusan ") + kind().name);
}

void TfrmDataUrus::_CetakExecute()
{
    // The normal print goes through printList with the processing template, which also resets
    // m_printingResult to false.
    printList(kind().processingListTemplate, kind().processingListAlias);
}

void TfrmDataUrus::cetakHasil()
{
    if (!canPrint())
        ShowError(ProcessingNoRightMessage, true);
    // The result report is printed only for a row that has a recorded result.
    if (currentId().isNull() || !currentJadi())
        return;
    printList(kind().resultListTemplate, kind().resultListAlias);
}

void TfrmDataUrus::_OnGetTotal()
{
    if (!qryDaftar->isOpen())
        return;
    // The footer shows the row count under the date column and the sum of biaya over the rows
    // shown.
    SetFooter({QStringLiteral("tanggal"), QStringLiteral("biaya")},
              {QStringLiteral("%1 data").arg(qryDaftar->recordCount()), FormatNumber(0, sumOf(QStringLiteral("biaya")))},
              {Qt::AlignLeft, Qt::AlignRight}, false);
}

TfrmDataUrusPaspor::TfrmDataUrusPaspor(QWidget *parent)
    : TfrmDataUrus(TravelDocumentKind(TDocumentType::Paspor), parent)
{
}

TfrmDataUrusVisa::TfrmDataUrusVisa(QWidget *parent)
    : TfrmDataUrus(TravelDocumentKind(TDocumentType::Visa), parent)
{
}

TfrmDataUrusAsuransi::TfrmDataUrusAsuransi(QWidget *parent)
    : TfrmDataUrus(TravelDocumentKind(TDocumentType::Asuransi), parent)
{
}

void ShowDataUrus(const TTravelDocumentKind &kind)
{
    // The form is opened by its class and keyed by the kind's processing menu; a type outside the
    // three cases opens nothing.
    switch (kind.type) {
    case TDocumentType::Paspor: ShowListForm<TfrmDataUrusPaspor>(kind.processingMenu); break;
    case TDocumentType::Visa: ShowListForm<TfrmDataUrusVisa>(kind.processingMenu); break;
    case TDocumentType::Asuransi: ShowListForm<TfrmDataUrusAsuransi>(kind.processingMenu); break;
    }
}

void ShowDataUrusPaspor()
{
    ShowDataUrus(TravelDocumentKind(TDocumentType::Paspor));
}

void ShowDataUrusVisa()
{
    ShowDataUrus(TravelDocumentKind(TDocumentType::Visa));
}

void ShowDataUrusAsuransi()
{
    ShowDataUrus(TravelDocumentKind(TDocumentType::Asuransi));
}
