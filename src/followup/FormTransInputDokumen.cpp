/*
 * Records which requirement documents apply to a registration and which were handed in, with an
 * optional JPEG for each document. The registration is picked, given by the opener, or taken from
 * the document key in _OnLoad. loadRegistration fills the check grid from LoadDokumenLines and
 * shows the picture of the current row. The picture buttons act on the grid's current row through
 * setPicture and clearPicture, which edit that line in the model and redraw the picture. _OnSave
 * hands every line to SaveInputDokumen and remembers the registration id for the optional print in
 * _OnPrint.
 */
#include "followup/FormTransInputDokumen.h"

#include "access/MenuIndex.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/ScreenRegistry.h"
#include "registration/CariPendaftaran.h"
#include "registration/PendaftaranPesertaWidget.h"
#include "registration/RegistrationSummary.h"
#include "reports/PrintDocument.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmTransInputDokumen::TfrmTransInputDokumen(QWidget *parent)
    : TfrmTransaksi(parent)
{
    SetTitle(QStringLiteral("Pencatatan Input Dokumen Persyaratan"), ActionIcon(QStringLiteral("_InputDokumen")));
    resize(900, 600);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);

    using Row = TPendaftaranPesertaWidget::Row;
    grpDaftar = new TPendaftaranPesertaWidget({Row::rwNamaPeserta, Row::rwNamaPaket, Row::rwTanggal, Row::rwRencana}, pnlTrans);
    pendaftaran = grpDaftar->pendaftaran;
    SetFieldWidget(pendaftaran.edit, QStringLiteral("idpendaftaran"));
    layout->addWidget(grpDaftar);

    auto *body = new QHBoxLayout;
    lines = new TLineModel<TDokumenLine>(
        {
            {QStringLiteral("Nama Dokumen"), [](const TDokumenLine &l) { return QVariant(l.nama); }},
            {QStringLiteral("Syarat"), [](const TDokumenLine &l) { return QVariant(l.disyaratkan); },
             [](TDokumenLine &l, const QVariant &v) {
                 // Both check columns accept any value, store its toBool() result and never refuse
                 // the edit.
                 l.disyaratkan = v.toBool();
                 return true;
             },
             TLineFormat::Check},
            {QStringLiteral("Diserahkan"), [](const TDokumenLine &l) { return QVariant(l.diserahkan); },
             [](TDokumenLine &l, const QVariant &v) {
                 l.diserahkan = v.toBool();
                 return true;
             },
             TLineFormat::Check, QStringLiteral("pendaftardokumen.diserahkan")},
        },
        this);
    grdDokumen = new TLineGrid(pnlTrans);
    grdDokumen->setObjectName(QStringLiteral("grdDokumen"));
    grdDokumen->setLines(lines);
    grdDokumen->setColumnWidths({0, 70, 90});
    body->addWidget(grdDokumen, 3);

    auto *grpFoto = new QGroupBox(QStringLiteral("[Upload Foto/Gambar Dokumen]"), pnlTrans);
    auto *foto = new QVBoxLayout(grpFoto);
    imgDokumen = new QLabel(grpFoto);
    imgDokumen->setObjectName(QStringLiteral("imgDokumen"));
    imgDokumen->setMinimumSize(280, 280);
    imgDokumen->setAlignment(Qt::AlignCenter);
    imgDokumen->setFrameShape(QFrame::StyledPanel);
    foto->addWidget(imgDokumen, 1);
    auto *fotoButtons = new QHBoxLayout;
    btnAmbilFoto = new QPushButton(QStringLiteral("Ambil Foto"), grpFoto);
    btnAmbilFoto->setObjectName(QStringLiteral("btnAmbilFoto"));
    btnHapusFoto = new QPushButton(QStringLiteral("Hapus"), grpFoto);
    btnHapusFoto->setObjectName(QStringLiteral("btnHapusFoto"));
    for (QPushButton *b : {btnAmbilFoto, btnHapusFoto}) {
        // Auto-default is turned off, so these buttons never become the default button when they
        // take focus, and Enter does not press them.
        b->setAutoDefault(false);
        fotoButtons->addWidget(b);
    }
    foto->addLayout(fotoButtons);
    body->addWidget(grpFoto, 2);
    layout->addLayout(body, 1);

    chkCetakNota = new QCheckBox(QStringLiteral("Cetak Nota"), pnlButton);
    chkCetakNota->setObjectName(QStringLiteral("chkCetakNota"));
    chkCetakNota->setChecked(true);
    if (auto *buttons = qobject_cast<QBoxLayout *>(pnlButton->layout()))
        buttons->insertWidget(0, chkCetakNota);

    bindPickAction(pendaftaran, [this](const QString &text) { pickRegistration(text); });
    connect(btnAmbilFoto, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ambilFoto(); }); });
    connect(btnHapusFoto, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { clearPicture(); }); });
    // Moving the cursor to another row redraws the picture for that row.
    connect(grdDokumen->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPicture(); });
    connect(lines, &TLineModelBase::linesChanged, this, [this] {
        if (lines->modified())
            setEntryStarted(true);
    });
}

void TfrmTransInputDokumen::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    grpDaftar->clear();
    pendaftaran.button->setEnabled(true);
    lines->setLines({});
    imgDokumen->clear();
    // Cleared so _OnPrint cannot print a previous save.
    m_savedId = 0;
    // A form opened for one registration reloads it after every clear.
    if (!m_idPendaftaran.isNull())
        loadRegistration(m_idPendaftaran.toLongLong());
    setEntryStarted(false);
}

void TfrmTransInputDokumen::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    // Here the document key is the registration id itself, and the registration cannot be changed
    // after loading.
    loadRegistration(documentKey().toLongLong());
    pendaftaran.button->setEnabled(false);
    setEntryStarted(false);
}

void TfrmTransInputDokumen::loadRegistration(qint64 id)
{
    const TPendaftaranRingkas reg = LoadPendaftaranRingkas(*KxDB->FDBCon, id);
    grpDaftar->showRegistration(reg);
    lines->setLines(LoadDokumenLines(*KxDB->FDBCon, id));
    // When there is a first row, the cursor starts on its Syarat cell.
    if (lines->lineCount() > 0)
        grdDokumen->setCurrentIndex(lines->index(0, ColSyarat));
    // This is called even with no lines, so a previous registration's picture is cleared.
    showPicture();
}

void TfrmTransInputDokumen::pickRegistration(const QString &text)
{
    if (!pendaftaran.button->isEnabled())
        return;
    TCariPendaftaran picked;
    // Only registrations with batal and statusberangkat both at 0 are offered.
    if (!CariPendaftaran(QStringLiteral(" and (p.batal=0) and (p.statusberangkat=0) "), text, picked))
        return;
    loadRegistration(picked.id.toLongLong());
    grdDokumen->setFocus();
    setEntryStarted(true);
}

void TfrmTransInputDokumen::showPicture()
{
    const int row = grdDokumen->currentIndex().row();
    QImage image;
    // A row out of range or without picture bytes leaves the image null; bytes that are not a
    // readable JPEG do the same.
    if (row >= 0 && row < lines->lineCount() && !lines->line(row).img.isEmpty())
        image.loadFromData(lines->line(row).img, "JPEG");
    if (image.isNull()) {
        imgDokumen->clear();
        return;
    }
    // The picture is scaled to fit inside the label with a 4-pixel margin on each side: a 1000x500
    // picture in a 300x300 label becomes 292x146.
    imgDokumen->setPixmap(QPixmap::fromImage(image).scaled(imgDokumen->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
}

void TfrmTransInputDokumen::setPicture(const QByteArray &jpeg)
{
    const int row = grdDokumen->currentIndex().row();
    if (row < 0 || row >= lines->lineCount())
        return;
    // CheckDokumenImage receives the bytes and the row's document name before the line is changed.
    CheckDokumenImage(jpeg, lines->line(row).nama);
    lines->updateLine(row, [&jpeg](TDokumenLine &line) {
        line.img = jpeg;
        // gantiGambar is set both when a picture is put and when it is removed. diserahkan follows
        // whether bytes are present, so empty bytes untick it.
        line.gantiGambar = true;
        line.diserahkan = !jpeg.isEmpty();
    });
    setEntryStarted(true);
    showPicture();
}

void TfrmTransInputDokumen::clearPicture()
{
    const int row = grdDokumen->currentIndex().row();
    if (row < 0 || row >= lines->lineCount())
        return;
    // "Diserahkan" stays as it was.
    lines->updateLine(row, [](TDokumenLine &line) {
        line.img.clear();
        line.gantiGambar = true;
    });
    setEntryStarted(true);
    showPicture();
}

void TfrmTransInputDokumen::ambilFoto()
{
    // Nothing happens without a current row or when the dialog is cancelled.
    if (grdDokumen->currentIndex().row() < 0)
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Ambil Foto"), QString(),
                                                      QStringLiteral("JPEG Image File Only (*.jpg *.jpeg)"));
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        ShowMsg(QStringLiteral("File %1 tidak bisa dibuka: %2").arg(file, in.errorString()), true);
    setPicture(in.readAll());
}

TInputDokumenInput TfrmTransInputDokumen::input() const
{
    TInputDokumenInput in;
    in.idPendaftaran = GetEditKey(pendaftaran.edit);
    in.dokumen = lines->lines();
    return in;
}

void TfrmTransInputDokumen::_OnValidasiInput()
{
    // The registration is the only required field; the grid may be left as loaded.
    CheckRequired(pendaftaran.edit, QStringLiteral("Data pendaftaran"), GetEditKey(pendaftaran.edit).isNull());
}

void TfrmTransInputDokumen::_OnSave(TKxConnection &connection)
{
    const TInputDokumenInput in = input();
    SaveInputDokumen(connection, in);
    // SaveInputDokumen returns nothing to key on, so the registration id serves as the print key.
    m_savedId = in.idPendaftaran.toLongLong();
    m_printAfterSave = chkCetakNota->isChecked();
    ShowInfo(QStringLiteral("Data input dokumen tersimpan"));
}

void TfrmTransInputDokumen::_OnPrint()
{
    if (m_printAfterSave && m_savedId > 0)
        PrintDocument(dkDokumen, QVariant(m_savedId), 0);   // the preview, with its export
    m_printAfterSave = false;
}

int ShowTransInputDokumen(const QVariant &key, const QVariant &idPendaftaran, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransInputDokumen();
    // The registration key is used only for a new form. With a document key it is left null, so a
    // clear does not load a different registration.
    form->setRegistrationKey(key.isNull() ? idPendaftaran : QVariant());
    // The form closes after saving only when a callback is given.
    form->setCloseAfterSave(bool(afterSaved));
    return ShowTransaksiForm(form, miInputDokumen, key, afterSaved);
}
