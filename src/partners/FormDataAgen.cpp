/*
 * Provides the partner master form: a list with a detail panel whose boxes are bound to columns of
 * the list dataset, plus a photo kept apart from the row until it is saved. The constructor builds
 * the panel, binds each box, then wires saving and the row signals. On save, the pending photo in
 * m_foto is merged into the input, passed to SaveAgen, and cleared. The same form also serves as a
 * picker through CariAgen, with optional SQL appended to the list statement.
 */
#include "partners/FormDataAgen.h"

#include "access/MenuIndex.h"
#include "forms/DisplayFormat.h"
#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"
#include "forms/MoneyEdit.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "partners/FormDataJnsAgen.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Creates a named line edit whose typed text is capped; for example, edtKode accepts at most 20
// characters.
QLineEdit *textEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TfrmDataAgen::TfrmDataAgen(QWidget *parent)
    : TfrmDataDtl(parent)
{
    SetTitle(QStringLiteral("Data Mitra"), ActionIcon(QStringLiteral("_Mitra")));
    resize(1000, 600);
    SetSQL(AgenListSql());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetColumns({{QStringLiteral("kode"), QStringLiteral("Kode"), 80},
                {QStringLiteral("nama"), QStringLiteral("Nama"), 220},
                {QStringLiteral("nominaldeposit"), QStringLiteral("Deposit"), 120, right, true},
                {QStringLiteral("fee"), QStringLiteral("Fee"), 100, right, true}});
    SetMenuIndex(miAgen);
    SetReport(ReportDir() + QStringLiteral("DataAgen.fr3"), QStringLiteral("Agen"));
    // These columns are read-only in the grid. The deposit is only shown, the kind name comes from
    // the list, and the photo goes through m_foto.
    qryDaftar->setReadOnlyFields({QStringLiteral("jnsagen"), QStringLiteral("nominaldeposit"), QStringLiteral("img")});
    // The order matters: bindFields and connectRows use the widgets that buildDetail creates.
    buildDetail();
    bindFields();
    connectRows();
}

void TfrmDataAgen::buildDetail()
{
    edtKode = textEdit(pnlDtl, "edtKode", 20);
    edtNama = textEdit(pnlDtl, "edtNama", 60);
    edtAlamat = textEdit(pnlDtl, "edtAlamat", 150);
    edtTelp = textEdit(pnlDtl, "edtTelp", 30);
    // The kind combo and its "..." picker button share one row through this plain container
    // without margins.
    auto *jenis = new QWidget(pnlDtl);
    auto *jenisLayout = new QHBoxLayout(jenis);
    jenisLayout->setContentsMargins(0, 0, 0, 0);
    cmbJnsAgen = new QComboBox(jenis);
    cmbJnsAgen->setObjectName(QStringLiteral("cmbJnsAgen"));
    btnCariJnsAgen = new QToolButton(jenis);
    btnCariJnsAgen->setObjectName(QStringLiteral("btnCariJnsAgen"));
    btnCariJnsAgen->setText(QStringLiteral("..."));
    jenisLayout->addWidget(cmbJnsAgen, 1);
    jenisLayout->addWidget(btnCariJnsAgen);
    edtPinBbm = textEdit(pnlDtl, "edtPinBbm", 10);
    edtNoRekening = textEdit(pnlDtl, "edtNoRekening", 15);
    edtEmail = textEdit(pnlDtl, "edtEmail", 30);
    dtpTglGabung = new QDateEdit(pnlDtl);
    dtpTglGabung->setObjectName(QStringLiteral("dtpTglGabung"));
    dtpTglGabung->setCalendarPopup(true);
    dtpTglGabung->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtFee = new MoneyEdit(pnlDtl);
    edtFee->setObjectName(QStringLiteral("edtFee"));
    chkNonAktif = new QCheckBox(QStringLiteral("Non Aktif"), pnlDtl);
    chkNonAktif->setObjectName(QStringLiteral("chkNonAktif"));
    imgFoto = new QLabel(pnlDtl);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    // showFoto scales each picture to fit this fixed 120 by 150 frame.
    imgFoto->setFixedSize(120, 150);
    imgFoto->setFrameShape(QFrame::Box);
    imgFoto->setAlignment(Qt::AlignCenter);
    btnAmbilFoto = new QPushButton(QStringLiteral("Ambil Foto"), pnlDtl);
    btnAmbilFoto->setObjectName(QStringLiteral("btnAmbilFoto"));
    btnHapusFoto = new QPushButton(QStringLiteral("Hapus Foto"), pnlDtl);
    btnHapusFoto->setObjectName(QStringLiteral("btnHapusFoto"));
    auto *fotoButtons = new QWidget(pnlDtl);
    auto *fotoLayout = new QHBoxLayout(fotoButtons);
    fotoLayout->setContentsMargins(0, 0, 0, 0);
    fotoLayout->addWidget(btnAmbilFoto);
    fotoLayout->addWidget(btnHapusFoto);

    dtlLayout->addRow(QStringLiteral("Kode"), edtKode);
    dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
    dtlLayout->addRow(QStringLiteral("Alamat"), edtAlamat);
    dtlLayout->addRow(QStringLiteral("Telp"), edtTelp);
    dtlLayout->addRow(QStringLiteral("Jenis Kemitraan"), jenis);
    dtlLayout->addRow(QStringLiteral("WA/Pin BBM"), edtPinBbm);
    dtlLayout->addRow(QStringLiteral("Nomor Rekening"), edtNoRekening);
    dtlLayout->addRow(QStringLiteral("Email"), edtEmail);
    dtlLayout->addRow(QStringLiteral("Tanggal Gabung"), dtpTglGabung);
    dtlLayout->addRow(QStringLiteral("Fee"), edtFee);
    dtlLayout->addRow(QString(), chkNonAktif);
    // The "[maks 60KB]" caption is only a label; this form does not check the size.
    dtlLayout->addRow(QStringLiteral("[maks 60KB]"), imgFoto);
    dtlLayout->addRow(QString(), fotoButtons);
}

void TfrmDataAgen::bindFields()
{
    fields->bindText(edtKode, QStringLiteral("kode"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindText(edtAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    // The combo lists the kinds by name and stores the chosen idjnsagen in the row.
    fields->bindLookup(cmbJnsAgen, QStringLiteral("idjnsagen"), QStringLiteral("select * from jnsagen order by nama"),
                       QStringLiteral("idjnsagen"), QStringLiteral("nama"));
    fields->bindText(edtPinBbm, QStringLiteral("pinbbm"));
    fields->bindText(edtNoRekening, QStringLiteral("norekening"));
    fields->bindText(edtEmail, QStringLiteral("email"));
    fields->bindDate(dtpTglGabung, QStringLiteral("tglgabung"));
    fields->bindMoney(edtFee, QStringLiteral("fee"));
    fields->bindCheck(chkNonAktif, QStringLiteral("nonaktif"));
    SetFieldWidget(cmbJnsAgen, QStringLiteral("idjnsagen"));
}

void TfrmDataAgen::connectRows()
{
    SetRowService<TAgenInput>(
        AgenFields(),
        [this](TKxConnection &c, const TAgenInput &in) {
            // The input is const, so it is copied. m_foto is passed as it stands: unset when the
            // photo was not touched, an empty array after Hapus Foto, or the new JPEG bytes.
            TAgenInput withFoto = in;
            withFoto.img = m_foto;
            const QVariant id = SaveAgen(c, withFoto);
            // The reset runs only after SaveAgen returns. If the save throws, the chosen photo
            // stays pending so a retry still carries it.
            m_foto.reset();
            return id;
        },
        [](TKxConnection &c, const QVariant &id) { DeleteAgen(c, id.toLongLong()); });
    // A new row starts active, with a deposit of 0 and a fee of 0.
    qryDaftar->OnNewRecord.push_back([](TKxDataset &row) {
        row.setValue(QStringLiteral("nonaktif"), 0);
        row.setValue(QStringLiteral("nominaldeposit"), 0);
        row.setValue(QStringLiteral("fee"), 0);
    });
    // A pending photo belongs to the row being edited. It is dropped when the current row changes
    // outside an edit and kept while editing.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing())
            m_foto.reset();
        showFoto();
    });
    // Each reload applies the money format to both amount columns again and redraws the photo for
    // the current row.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        SetDisplayFormat(*qryDaftar, QStringLiteral("nominaldeposit"), MoneyFormat());
        SetDisplayFormat(*qryDaftar, QStringLiteral("fee"), MoneyFormat());
        showFoto();
    });
    connect(btnAmbilFoto, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { chooseFoto(); }); });
    // Hapus Foto stores an empty array rather than clearing the optional, so the save passes an
    // explicit empty photo instead of leaving the stored one. The button does nothing outside an
    // edit.
    connect(btnHapusFoto, &QPushButton::clicked, this, [this] {
        if (!qryDaftar->isEditing())
            return;
        m_foto = QByteArray();
        showFoto();
    });
    connect(btnCariJnsAgen, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariJnsAgen(); }); });
}

void TfrmDataAgen::setExtraSql(const QString &extra)
{
    // The extra text replaces any earlier extra, because it is always appended to a fresh
    // AgenListSql.
    SetSQL(AgenListSql() + extra);
}

void TfrmDataAgen::focusFirstField()
{
    cmbJnsAgen->setFocus();
}

// A pending photo, even an empty one, takes priority over the stored one. The stored img is read
// only when the dataset is open, a row is current and the column exists. An empty or undecodable
// byte array leaves the frame blank.
void TfrmDataAgen::showFoto()
{
    QByteArray bytes;
    if (m_foto)
        bytes = *m_foto;
    else if (qryDaftar->isOpen() && qryDaftar->recNo() >= 0 && qryDaftar->hasField(QStringLiteral("img")))
        bytes = qryDaftar->value(QStringLiteral("img")).toByteArray();
    QPixmap picture;
    // A photo that cannot be decoded shows nothing.
    if (!bytes.isEmpty() && picture.loadFromData(bytes, "JPG"))
        imgFoto->setPixmap(picture.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        imgFoto->clear();
}

void TfrmDataAgen::setFotoFromImage(const QImage &picture)
{
    if (!qryDaftar->isEditing())
        ShowMsg(QStringLiteral("gagal menambahkan foto: tekan Tambah atau Ubah dahulu"), true);
    // AgenPhoto turns the image into the stored bytes; the header describes them as a JPEG whose
    // longer side is at most 400.
    m_foto = AgenPhoto(picture);
    showFoto();
}

void TfrmDataAgen::chooseFoto()
{
    if (!qryDaftar->isEditing())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Ambil Foto"), QString(),
                                                      QStringLiteral("JPEG Image File Only (*.jpg *.jpeg)"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // Auto-transform applies the orientation recorded in the file, so a rotated photo shows
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // A null image means the file could not be decoded, and the message carries the reader's
    // reason.
    Check(!picture.isNull(), QStringLiteral("File foto tidak dapat dibaca: %1").arg(reader.errorString()));
    setFotoFromImage(picture);
}

void TfrmDataAgen::cariJnsAgen()
{
    if (!qryDaftar->isEditing())
        return;
    const TDataJnsAgen picked = CariJnsAgen(QString());
    // Lookups are reloaded even when nothing was picked, because the kind picker is a full kind
    // form where kinds can be added or changed.
    fields->reloadLookups();
    if (!picked.assigned())
        return;
    // The id is written to the row first, then refresh updates the boxes so the combo shows the
    // picked kind.
    qryDaftar->setValue(QStringLiteral("idjnsagen"), picked.idjnsagen);
    fields->refresh();
}

void ShowDataAgen()
{
    ShowListForm<TfrmDataAgen>(miAgen);
}

TDataAgen CariAgen(const QString &extraSql, const QString &searchText)
{
    TDataAgen result;
    auto form = std::make_unique<TfrmDataAgen>();
    // Blank or whitespace-only extra SQL leaves the plain list statement.
    if (!extraSql.trimmed().isEmpty())
        form->setExtraSql(extraSql);
    TKxDataset *row = RunPicker(form.get(), searchText, miAgen);
    if (!row)
        return result;
    result.idagen = row->value(QStringLiteral("idagen"));
    result.kode = row->text(QStringLiteral("kode"));
    result.nama = row->text(QStringLiteral("nama"));
    result.alamat = row->text(QStringLiteral("alamat"));
    result.telp = row->text(QStringLiteral("telp"));
    result.nominaldeposit = row->asDecimal(QStringLiteral("nominaldeposit"));
    return result;
}
