/*
 * Builds the "Setting Program" dialog and moves its values both ways between the widgets and the
 * program-wide settings. The constructor lays out three fixed tabs, then one tab per registered
 * TSettingProgramPage, and fills them all through showSettings from the global CompanySetting,
 * AppSetting and LogoImage and from the nota table. While the dialog is open the logo lives in
 * m_logo as JPEG bytes, and clicks on the logo or its note reach loadLogo through eventFilter.
 * okClicked checks the required fields, collects everything into one ProgramSettingsInput, lets
 * each extra page gather into it, and hands it to SaveProgramSettings before accepting.
 */
#include "admin/FormSettingProgram.h"

#include "access/MenuIndex.h"
#include "admin/ProgramSettings.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/Messages.h"
#include "units/Pictures.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The longest side in pixels that loadLogo passes to ResizeBitmap before the logo is encoded.
const int LogoLimit = 400;
}

// The registry is a function-local static, created on first use, so subsystems can append pages
// before any dialog exists. The order they are appended in is the order of the tabs and of the
// gather calls.
std::vector<TSettingProgramPage> &SettingProgramPages()
{
    static std::vector<TSettingProgramPage> pages;
    return pages;
}

TfrmSettingProgram::TfrmSettingProgram(QWidget *parent, const QIcon &icon)
    : TfrmDialog(parent)
{
    setWindowTitle(QStringLiteral("Setting Program"));
    SetTitle(QStringLiteral("Setting Program"), icon);
    setFixedSize(720, 540);
    auto *layout = new QVBoxLayout(pnlData);
    layout->setContentsMargins(6, 6, 6, 6);
    pgcSetting = new QTabWidget(pnlData);
    layout->addWidget(pgcSetting);
    buildCompanyPage();
    buildNotaPage();
    buildSettingPage();
    // Extra tabs come after the three fixed ones. extraPages keeps the same index as the registry
    // entry, and okClicked relies on that to pair each page with its gather function.
    for (const TSettingProgramPage &extra : SettingProgramPages()) {
        QWidget *page = extra.create(pgcSetting);
        pgcSetting->addTab(page, extra.caption);
        extraPages.push_back(page);
    }
    pgcSetting->setCurrentIndex(0);
    // Missing kinds get their rows; prefixes the user set stay.
    RunGuarded(this, [] { InitDocumentNumbers(*KxDB->FDBCon, true); });
    // Runs after the document numbers are initialised, so the Nota grid built here already has its
    // rows. The two steps are guarded separately.
    RunGuarded(this, [this] { showSettings(); });
}

void TfrmSettingProgram::buildCompanyPage()
{
    auto *page = new QWidget(pgcSetting);
    auto *h = new QHBoxLayout(page);
    auto *form = new QFormLayout();
    edtNamaCompany = new QLineEdit(page);
    mmoAlamatCompany = new QPlainTextEdit(page);
    mmoAlamatCompany->setFixedHeight(60);
    edtTelp = new QLineEdit(page);
    edtFax = new QLineEdit(page);
    edtEmail = new QLineEdit(page);
    edtWebsite = new QLineEdit(page);
    edtHotline = new QLineEdit(page);
    edtKota = new QLineEdit(page);
    edtDirektur = new QLineEdit(page);
    edtNoIjin = new QLineEdit(page);
    form->addRow(QStringLiteral("Nama Perusahaan"), edtNamaCompany);
    form->addRow(QStringLiteral("Alamat"), mmoAlamatCompany);
    form->addRow(QStringLiteral("Telp"), edtTelp);
    form->addRow(QStringLiteral("Fax"), edtFax);
    form->addRow(QStringLiteral("Email"), edtEmail);
    form->addRow(QStringLiteral("Website"), edtWebsite);
    form->addRow(QStringLiteral("SMS Hotline"), edtHotline);
    form->addRow(QStringLiteral("Kota"), edtKota);
    form->addRow(QStringLiteral("Nama Direktur Utama"), edtDirektur);
    form->addRow(QStringLiteral("No IJIN"), edtNoIjin);
    h->addLayout(form, 1);

    auto *logoBox = new QVBoxLayout();
    imgLogo = new QLabel(page);
    imgLogo->setFixedSize(180, 180);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->setToolTip(QStringLiteral("Klik disini untuk mengganti logo"));
    // A QLabel has no click signal, so its mouse release is caught by this dialog's eventFilter.
    // The note below gets the same filter and is recognised there by its object name.
    imgLogo->installEventFilter(this);
    auto *note = new QLabel(QStringLiteral("Klik disini\nuntuk mengganti logo"), page);
    note->setAlignment(Qt::AlignCenter);
    note->setCursor(Qt::PointingHandCursor);
    note->installEventFilter(this);
    // eventFilter matches this exact name, so renaming it here stops clicks on the note from
    // opening the file dialog.
    note->setObjectName(QStringLiteral("lblLogoNote"));
    auto *remove = new QPushButton(Glyph(glDelete), QStringLiteral("Hapus logo"), page);
    // Not auto-default, so the button never becomes the one that Enter presses.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TfrmSettingProgram::clearLogo);
    logoBox->addWidget(imgLogo);
    logoBox->addWidget(note);
    logoBox->addWidget(remove);
    logoBox->addStretch();
    h->addLayout(logoBox);
    pgcSetting->addTab(page, QStringLiteral("Perusahaan"));
}

void TfrmSettingProgram::buildNotaPage()
{
    auto *page = new QWidget(pgcSetting);
    auto *v = new QVBoxLayout(page);
    // The three columns are the kind's name, its current number and its prefix. Only the prefix
    // cell stays editable; showSettings sets the flags per item.
    grdNota = new QTableWidget(0, 3, page);
    grdNota->setHorizontalHeaderLabels({QStringLiteral("Nama Nota"), QStringLiteral("Nomor Nota"), QStringLiteral("Awalan Nota")});
    grdNota->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdNota->verticalHeader()->setVisible(false);
    grdNota->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdNota);
    pgcSetting->addTab(page, QStringLiteral("Nota"));
}

void TfrmSettingProgram::buildSettingPage()
{
    auto *page = new QWidget(pgcSetting);
    auto *form = new QFormLayout(page);
    auto *path = new QHBoxLayout();
    edtAkuntansi = new QLineEdit(page);
    // Read-only, so the path changes only through the browse button. A cancelled file dialog
    // returns an empty string and leaves the old path in place.
    edtAkuntansi->setReadOnly(true);
    auto *browse = new QToolButton(page);
    browse->setIcon(Glyph(glSearch));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Aplikasi Akuntansi"), edtAkuntansi->text());
        if (!file.isEmpty())
            edtAkuntansi->setText(file);
    });
    path->addWidget(edtAkuntansi, 1);
    path->addWidget(browse);
    form->addRow(QStringLiteral("Aplikasi Akuntansi"), path);
    auto *deadline = new QHBoxLayout();
    spnBatasPelunasan = new QSpinBox(page);
    // A stored value outside 0 to 3650 days is clamped by the spin box when it is shown.
    spnBatasPelunasan->setRange(0, 3650);
    deadline->addWidget(spnBatasPelunasan);
    deadline->addWidget(new QLabel(QStringLiteral("hari sebelum pemberangkatan"), page));
    deadline->addStretch();
    form->addRow(QStringLiteral("Batas Akhir Pelunasan = "), deadline);
    pgcSetting->addTab(page, QStringLiteral("Setting"));
}

void TfrmSettingProgram::showSettings()
{
    // Reloads the global settings first, so the dialog shows what is stored rather than values
    // left in memory.
    LoadSettings();
    edtNamaCompany->setText(CompanySetting[cpNama]);
    mmoAlamatCompany->setPlainText(CompanySetting[cpAlamat]);
    edtTelp->setText(CompanySetting[cpTelp]);
    edtFax->setText(CompanySetting[cpFax]);
    edtEmail->setText(CompanySetting[cpEmail]);
    edtWebsite->setText(CompanySetting[cpWebsite]);
    edtHotline->setText(CompanySetting[cpHotline]);
    edtKota->setText(CompanySetting[cpKota]);
    edtDirektur->setText(CompanySetting[cpDirekturUtama]);
    edtNoIjin->setText(CompanySetting[cpNoIjin]);
    m_logo = LogoImage;
    showLogo();
    edtAkuntansi->setText(AppSetting[apAkuntansi]);
    // ok guards a non-numeric or empty setting: for example, "abc" shows as 0 days instead of
    // raising an error.
    bool ok = false;
    const int days = AppSetting[apBatasPelunasan].toInt(&ok);
    spnBatasPelunasan->setValue(ok ? days : 0);

    auto ds = KxDB->OpenReadOnlyQuery(QStringLiteral("select id, nomor, prefix from nota order by id"));
    grdNota->setRowCount(0);
    // Each row keeps the kind's id in the name cell's UserRole and the stored prefix in the prefix
    // cell's UserRole. okClicked compares the cell text with that copy, so only the prefixes the
    // user changed are sent.
    for (int r = 0; r < ds->recordCount(); ++r) {
        const int kind = ds->valueAt(r, 0).toInt();
        grdNota->insertRow(r);
        auto *name = new QTableWidgetItem(DocumentKindName(kind));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setData(Qt::UserRole, kind);
        auto *number = new QTableWidgetItem(ds->textAt(r, 1));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *prefix = new QTableWidgetItem(ds->textAt(r, 2));
        prefix->setData(Qt::UserRole, ds->textAt(r, 2));
        grdNota->setItem(r, 0, name);
        grdNota->setItem(r, 1, number);
        grdNota->setItem(r, 2, prefix);
    }
}

void TfrmSettingProgram::showLogo()
{
    // An empty m_logo decodes to a null image, which shows the placeholder text. Otherwise the
    // image is fitted into the label less 8 pixels (172 by 172) with its aspect kept, so a 400 by
    // 200 logo shows at 172 by 86.
    const QImage logo = DecodePicture(m_logo);
    if (logo.isNull())
        imgLogo->setText(QStringLiteral("(tanpa logo)"));
    else
        imgLogo->setPixmap(QPixmap::fromImage(logo.scaled(imgLogo->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
}

void TfrmSettingProgram::loadLogo(const QString &fileName)
{
    QString why;
    const QImage image = ReadPictureFile(fileName, &why);
    if (image.isNull())
        ShowMsg(QStringLiteral("File gambar tidak bisa dibaca: %1 (%2)").arg(fileName, why), true);
    // The image is scaled to at most 400 pixels and then encoded as JPEG within MaxLogoBytes
    // (60000). An empty result is reported as too large.
    const QByteArray jpeg = EncodeJpegWithin(ResizeBitmap(image, LogoLimit), MaxLogoBytes);
    if (jpeg.isEmpty())
        ShowMsg(QStringLiteral("Logo terlalu besar untuk disimpan"), true);
    // The new picture replaces the old one entirely.
    m_logo = jpeg;
    showLogo();
}

void TfrmSettingProgram::clearLogo()
{
    // An empty m_logo makes okClicked save an empty logo, which the input defines as no logo.
    // imgLogo->clear() drops the old pixmap before showLogo puts up the placeholder text.
    m_logo.clear();
    imgLogo->clear();
    showLogo();
}

bool TfrmSettingProgram::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse release on the logo or on its note opens the file dialog. The event is consumed
    // whether or not a file is chosen, and every other event goes on to TfrmDialog.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == imgLogo || watched->objectName() == QLatin1String("lblLogoNote"))) {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Logo"), QString(),
                                                          QStringLiteral("JPEG Image File Only (*.jpg *.jpeg)"));
        if (!file.isEmpty())
            RunGuarded(this, [&] { loadLogo(file); });
        return true;
    }
    return TfrmDialog::eventFilter(watched, event);
}

void TfrmSettingProgram::okClicked()
{
    // Switches to the first tab before the required checks, because all three required fields live
    // there and a failed check points at one of them.
    pgcSetting->setCurrentIndex(0);
    CheckRequired(edtNamaCompany, QStringLiteral("Nama perusahaan"), edtNamaCompany->text().trimmed().isEmpty());
    CheckRequired(mmoAlamatCompany, QStringLiteral("Alamat perusahaan"), mmoAlamatCompany->toPlainText().trimmed().isEmpty());
    CheckRequired(edtKota, QStringLiteral("Lokasi Perusahaan"), edtKota->text().trimmed().isEmpty());
    ProgramSettingsInput input;
    // The braces fill the array by position, so their order must follow the cp indices that
    // showSettings reads: name, address, phone, fax, email, website, hotline, city, director and
    // licence number.
    input.company = {edtNamaCompany->text(), mmoAlamatCompany->toPlainText(), edtTelp->text(), edtFax->text(),
                     edtEmail->text(),       edtWebsite->text(),              edtHotline->text(), edtKota->text(),
                     edtDirektur->text(),    edtNoIjin->text()};
    input.logo = m_logo;
    input.accountingProgram = edtAkuntansi->text();
    input.paymentDeadlineDays = spnBatasPelunasan->value();
    // For example, a stored prefix "INV" left unchanged is not sent. If it is changed to " KW",
    // the row sends kind id -> "KW", trimmed.
    for (int r = 0; r < grdNota->rowCount(); ++r) {
        const QTableWidgetItem *prefix = grdNota->item(r, 2);
        if (prefix->text() != prefix->data(Qt::UserRole).toString())
            input.prefixes.insert(grdNota->item(r, 0)->data(Qt::UserRole).toInt(), prefix->text().trimmed());
    }
    // Each extra page is made current before its gather runs, so a validation error it raises
    // leaves its own tab on screen. Bounding the loop by both sizes keeps a page registered after
    // this dialog was built from being paired with a widget that does not exist.
    for (std::size_t i = 0; i < extraPages.size() && i < SettingProgramPages().size(); ++i) {
        pgcSetting->setCurrentWidget(extraPages[i]);
        SettingProgramPages()[i].gather(extraPages[i], input);
    }
    pgcSetting->setCurrentIndex(0);
    // The OK button is disabled and the wait cursor shown only around the save. The scope guard
    // undoes both on every exit, including an exception from SaveProgramSettings; in that case
    // accept() is never reached and the dialog stays open.
    btnOK->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([this] {
        btnOK->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    SaveProgramSettings(*KxDB->FDBCon, input);
    accept();
}

void ShowProgramSettings(QWidget *parent, const QIcon &icon)
{
    if (!HasRight(miSettingProgram, rmView))
        ShowError(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"), true);
    // The dialog is deleted right after the modal run, whether it was accepted or not.
    auto *dialog = new TfrmSettingProgram(parent, icon);
    ExecModal(dialog);
    delete dialog;
}
