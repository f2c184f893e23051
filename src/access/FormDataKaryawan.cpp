/*
 * Builds the employee register on the shared list-and-detail base: the list query, the grid
 * columns, the report, the bound detail fields, and two picture boxes for a photo and a signature
 * that sit outside the bound columns. The pictures are read for the current row by a separate
 * query only when the row's id changes, so browsing the list never carries picture bytes. While a
 * row is being inserted or edited, a chosen or removed picture is held as pending bytes and handed
 * to the save service through the input hook. Every dataset state change drops the pending
 * pictures and redraws the boxes from the stored row. The same form serves as the program's
 * employee picker.
 */
#include "access/FormDataKaryawan.h"

#include "access/MenuIndex.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/Messages.h"
#include "units/Pictures.h"
#include "units/ProgramEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Size of each picture label; showPicture fits a picture into this size less 4 pixels in each
// direction, so the 150 by 140 label gets at most 146 by 136.
constexpr QSize PictureBoxSize(150, 140);
constexpr int EmployeeDetailWidth = 540;

// The pictures stay out of the list: every refresh would carry them all,
// and the search would look for the typed text inside their bytes.
const char *EmployeeListSql = "select idkaryawan, kode, nama, alamat, telp, tptlahir, tgllahir, jnskelamin, goldarah, "
                      "agama, statusnikah, pekerjaan, nonaktif\nfrom karyawan";

// Length caps are per field; the binder still writes whatever the box holds.
QLineEdit *lineEdit(QWidget *parent, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

// Starts with no item selected, so the box shows blank rather than its first item until a value is
// set.
QComboBox *choiceBox(QWidget *parent, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

TfrmDataKaryawan::TfrmDataKaryawan(QWidget *parent)
    : TfrmDataDtl(parent)
{
    setObjectName(QStringLiteral("frmDataKaryawan"));
    setWindowTitle(QStringLiteral("Data Karyawan"));
    SetTitle(QStringLiteral("Data Karyawan"), ActionIcon(QStringLiteral("_Karyawan")));
    // The list text is plain ASCII, so the Latin-1 conversion keeps it unchanged.
    SetSQL(QString::fromLatin1(EmployeeListSql));
    SetColumns({{QStringLiteral("kode"), QStringLiteral("Kode"), 120}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
    SetMenuIndex(miKaryawan);
    // As a picker the list needs room beside the detail panel.
    resize(1100, 600);
    SetReport(ReportDir() + QStringLiteral("DataKaryawan.fr3"), QStringLiteral("Karyawan"));
    buildFields();

    // The default asks with a file dialog filtered to JPEG files; an empty path is taken as a
    // cancel by takePicture.
    ChoosePictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Pilih Gambar"), QString(),
                                            QStringLiteral("JPEG Image File Only (*.jpg *.jpeg)"));
    };
    SetNewRowDefaults(KaryawanFields());
    // An untouched birth date box shows today, which is no one's birth date
    // (and is refused as one): the date stays unknown instead.
    qryDaftar->BeforePost.push_back([](TKxDataset &row) {
        // Today is the server's date when a connection exists and the local date otherwise, so the
        // check matches what the server would call today.
        const QDate today = KxDB ? KxDB->ServerTime().date() : QDate::currentDate();
        // Applies only when the stored value was null, as on a new row: inserting with the box
        // left on today's date posts a null birth date, while a row that already had a date keeps
        // whatever is chosen.
        if (row.oldValue(QStringLiteral("tgllahir")).isNull()
            && row.asDateTime(QStringLiteral("tgllahir")).date() == today)
            row.setNull(QStringLiteral("tgllahir"));
    });
    // The hooks save, delete, and fill the input; the last one adds the pictures. pending is
    // copied as is: no value when the picture was not touched in this edit, empty bytes after
    // removePicture, JPEG bytes after loadPictureFile, and SaveKaryawan decides what each means.
    SetRowService<KaryawanInput>(
        KaryawanFields(), [](TKxConnection &c, const KaryawanInput &in) { return SaveKaryawan(c, in); },
        [](TKxConnection &c, const QVariant &id) { DeleteKaryawan(c, id.toInt()); },
        [this](KaryawanInput &in, const QVariant &) {
            // Pictures are not columns of the list: only a changed one is written.
            in.img = m_photo.pending;
            in.ttd = m_signature.pending;
        });
    // Connected after the field binder, so that the pictures follow the
    // row and the state the same way the fields do.
    connect(qryDaftar, &TKxDataset::stateChanged, this, &TfrmDataKaryawan::datasetStateChanged);
    // Skipped while editing so a picture chosen for the row stays in the box; the non-forced call
    // queries only when the row's id differs from the one shown.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing())
            showStoredPictures(false);
    });
    // After a refresh, a current row with the same id keeps its pictures without another query.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (!qryDaftar->isEditing())
            showStoredPictures(false);
    });
}

// Creates the detail widgets, lays the fields out beside the picture boxes, and binds every field
// except the pictures to a list column.
void TfrmDataKaryawan::buildFields()
{
    edtKode = lineEdit(pnlDtl, 20);
    edtNama = lineEdit(pnlDtl, 60);
    memAlamat = new QPlainTextEdit(pnlDtl);
    // Tab leaves the address box instead of typing a tab character into it.
    memAlamat->setTabChangesFocus(true);
    memAlamat->setFixedHeight(52);
    edtTelp = lineEdit(pnlDtl, 15);
    edtTptLahir = lineEdit(pnlDtl, 40);
    dtpTglLahir = new QDateEdit(pnlDtl);
    cboJnsKelamin = choiceBox(pnlDtl, {QStringLiteral("Laki-laki"), QStringLiteral("Perempuan")});
    cboGolDarah = choiceBox(pnlDtl, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("O")});
    edtAgama = lineEdit(pnlDtl, 20);
    cboStatus = choiceBox(pnlDtl, {QStringLiteral("Belum Nikah"), QStringLiteral("Nikah"), QStringLiteral("Cerai Mati"),
                                   QStringLiteral("Cerai Hidup")});
    edtPekerjaan = lineEdit(pnlDtl, 40);
    chkNonAktif = new QCheckBox(QStringLiteral("Non Aktif"), pnlDtl);

    // The fields and, beside them, the two pictures: the panel stays
    // short enough for a maximized window at 1366 by 768.
    auto *columns = new QWidget(pnlDtl);
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->setSpacing(12);
    auto *form = new QWidget(columns);
    auto *formLayout = new QFormLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setLabelAlignment(Qt::AlignLeft);
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    formLayout->addRow(QStringLiteral("Kode/NIK"), edtKode);
    formLayout->addRow(QStringLiteral("Nama"), edtNama);
    formLayout->addRow(QStringLiteral("Alamat"), memAlamat);
    formLayout->addRow(QStringLiteral("Telp"), edtTelp);
    formLayout->addRow(QStringLiteral("Tempat Lahir"), edtTptLahir);
    formLayout->addRow(QStringLiteral("Tgl Lahir"), dtpTglLahir);
    formLayout->addRow(QStringLiteral("Jenis Kelamin"), cboJnsKelamin);
    formLayout->addRow(QStringLiteral("Gol Darah"), cboGolDarah);
    formLayout->addRow(QStringLiteral("Agama"), edtAgama);
    formLayout->addRow(QStringLiteral("Status"), cboStatus);
    formLayout->addRow(QStringLiteral("Pekerjaan"), edtPekerjaan);
    formLayout->addRow(QString(), chkNonAktif);
    auto *pictures = new QWidget(columns);
    auto *pictureLayout = new QVBoxLayout(pictures);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(8);
    pictureLayout->addWidget(buildPictureBox(EmployeePicture::Photo, QStringLiteral("FOTO")));
    pictureLayout->addWidget(buildPictureBox(EmployeePicture::Signature, QStringLiteral("TANDATANGAN")));
    pictureLayout->addStretch();
    columnsLayout->addWidget(form, 1);
    columnsLayout->addWidget(pictures);
    dtlLayout->addRow(columns);
    // The detail panel's width is fixed so the grid keeps the rest of the window.
    pnlDetail->setFixedWidth(EmployeeDetailWidth);
    // The public label pointers are filled only after buildPictureBox has stored each view in its
    // PictureBox.
    imgFoto = m_photo.view;
    imgTtd = m_signature.view;

    // The pictures are not bound here: they follow the row through showStoredPictures and reach
    // the save only through the input hook.
    fields->bindText(edtKode, QStringLiteral("kode"));
    fields->bindText(edtNama, QStringLiteral("nama"));
    fields->bindMemo(memAlamat, QStringLiteral("alamat"));
    fields->bindText(edtTelp, QStringLiteral("telp"));
    fields->bindText(edtTptLahir, QStringLiteral("tptlahir"));
    fields->bindDate(dtpTglLahir, QStringLiteral("tgllahir"));
    fields->bindCombo(cboJnsKelamin, QStringLiteral("jnskelamin"));
    fields->bindCombo(cboGolDarah, QStringLiteral("goldarah"));
    fields->bindText(edtAgama, QStringLiteral("agama"));
    fields->bindCombo(cboStatus, QStringLiteral("statusnikah"));
    fields->bindText(edtPekerjaan, QStringLiteral("pekerjaan"));
    fields->bindCheck(chkNonAktif, QStringLiteral("nonaktif"));
}

// Builds one picture box with a caption, a size note, the image label and take/remove buttons. It
// stores the buttons in the public members and the label in box(which), which showPicture needs
// before it can run.
QWidget *TfrmDataKaryawan::buildPictureBox(EmployeePicture which, const QString &caption)
{
    auto *panel = new QWidget(pnlDtl);
    panel->setFixedWidth(PictureBoxSize.width());
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(caption), panel);
    auto *note = new QLabel(QStringLiteral("[maks 60KB]"), panel);
    note->setStyleSheet(QStringLiteral("color: #707070;"));
    auto *view = new QLabel(panel);
    view->setObjectName(which == EmployeePicture::Photo ? QStringLiteral("imgFoto") : QStringLiteral("imgTtd"));
    view->setFixedSize(PictureBoxSize);
    view->setFrameShape(QFrame::StyledPanel);
    view->setAlignment(Qt::AlignCenter);
    view->setStyleSheet(QStringLiteral("QLabel { background: white; }"));

    auto *take = new QToolButton(panel);
    take->setIcon(Glyph(glCamera));
    take->setToolTip(QStringLiteral("Ambil gambar dari file"));
    auto *remove = new QToolButton(panel);
    remove->setIcon(Glyph(glDelete));
    remove->setToolTip(QStringLiteral("Hapus gambar"));
    // Each click runs inside RunGuarded; takePicture and removePicture stop through Abort when the
    // row is not being edited.
    connect(take, &QToolButton::clicked, this, [this, which] { RunGuarded(this, [&] { takePicture(which); }); });
    connect(remove, &QToolButton::clicked, this, [this, which] { RunGuarded(this, [&] { removePicture(which); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(remove);

    layout->addWidget(title);
    layout->addWidget(view);
    layout->addLayout(buttons);
    if (which == EmployeePicture::Photo) {
        btnAmbilFoto = take;
        btnHapusFoto = remove;
    } else {
        btnAmbilTtd = take;
        btnHapusTtd = remove;
    }
    box(which).view = view;
    return panel;
}

// Photo selects m_photo; any other value selects m_signature.
TfrmDataKaryawan::PictureBox &TfrmDataKaryawan::box(EmployeePicture which)
{
    return which == EmployeePicture::Photo ? m_photo : m_signature;
}

const TfrmDataKaryawan::PictureBox &TfrmDataKaryawan::box(EmployeePicture which) const
{
    return which == EmployeePicture::Photo ? m_photo : m_signature;
}

void TfrmDataKaryawan::focusFirstField()
{
    edtKode->setFocus();
}

// ---------------------------------------------------------------- pictures

void TfrmDataKaryawan::showPicture(EmployeePicture which, const QByteArray &bytes)
{
    // shown keeps the raw bytes even when they do not decode, so pictureBytes returns exactly what
    // was stored or chosen.
    PictureBox &b = box(which);
    b.shown = bytes;
    // An undecodable picture leaves the box empty.
    const QImage picture = DecodePicture(bytes);
    if (picture.isNull()) {
        b.view->clear();
        return;
    }
    // Scaled keeping the aspect ratio: a 600 by 400 photo into the 146 by 136 area becomes 146 by
    // 97, since the width limits first.
    b.view->setPixmap(QPixmap::fromImage(picture.scaled(b.view->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation)));
}

// Reads and shows the stored pictures of the current row, or empty boxes when no row is current;
// force re-reads even when the id is the one already shown.
void TfrmDataKaryawan::showStoredPictures(bool force)
{
    const bool onRow = qryDaftar->isOpen() && qryDaftar->recNo() >= 0;
    const QVariant id = onRow ? qryDaftar->value(QStringLiteral("idkaryawan")) : QVariant();
    // A non-forced call for the id already shown does nothing, so returning to row 5 after a
    // refresh on row 5 costs no query.
    if (!force && id == m_shownId)
        return;
    m_shownId = id;
    EmployeePictures stored;
    // A null id, such as when there is no current row, shows both boxes empty without a query.
    if (!id.isNull()) {
        try {
            // Read through the list dataset's own connection, by integer id.
            stored = ReadEmployeePictures(*qryDaftar->connection(), id.toInt());
        } catch (const std::exception &) {
            // Shown as empty boxes; the next row change tries again.
            m_shownId = QVariant();
        }
    }
    showPicture(EmployeePicture::Photo, stored.img);
    showPicture(EmployeePicture::Signature, stored.ttd);
}

// Every state change drops both pending pictures, so each edit starts with none and a post or
// cancel leaves none behind. Entering Edit changes nothing else and keeps the stored pictures in
// view.
void TfrmDataKaryawan::datasetStateChanged()
{
    m_photo.pending.reset();
    m_signature.pending.reset();
    switch (qryDaftar->state()) {
    case TKxDataset::Insert:
        // Blank boxes on insert no longer belong to any stored row.
        m_shownId = QVariant();
        showPicture(EmployeePicture::Photo, QByteArray());
        showPicture(EmployeePicture::Signature, QByteArray());
        break;
    case TKxDataset::Browse:
        // After a cancel the stored pictures come back; after a post the
        // saved ones show.
        showStoredPictures(true);
        break;
    default:
        break;
    }
}

// Stops the action through Abort unless the row is being inserted or edited; each picture action
// starts with this check.
void TfrmDataKaryawan::requireEditing() const
{
    if (!qryDaftar->isEditing())
        Abort();
}

void TfrmDataKaryawan::takePicture(EmployeePicture which)
{
    requireEditing();
    // With no chooser set, taking a picture behaves like a cancel.
    const QString path = ChoosePictureFile ? ChoosePictureFile() : QString();
    if (path.isEmpty())
        return;
    loadPictureFile(which, path);
}

void TfrmDataKaryawan::loadPictureFile(EmployeePicture which, const QString &path)
{
    requireEditing();
    // If the file cannot be turned into a picture and this call throws, neither the pending bytes
    // nor the box change.
    const QByteArray jpeg = EmployeePictureFromFile(path);
    box(which).pending = jpeg;
    showPicture(which, jpeg);
}

void TfrmDataKaryawan::removePicture(EmployeePicture which)
{
    requireEditing();
    // Empty bytes, not an absent value, so the save sees a removal rather than an untouched
    // picture.
    box(which).pending = QByteArray();
    showPicture(which, QByteArray());
}

QByteArray TfrmDataKaryawan::pictureBytes(EmployeePicture which) const
{
    // Returns the chosen or removed picture while editing, otherwise the stored one.
    return box(which).shown;
}

TfrmDataKaryawan *ShowDataKaryawan()
{
    // Opened through the shared list opener under the employee menu index.
    return ShowListForm<TfrmDataKaryawan>(miKaryawan);
}
