/*
 * A dialog that edits a template's XML text beside a live preview. Each edit restarts a 600 ms
 * single-shot timer whose timeout calls refreshPreview. That method parses the text, lays it out
 * with the shared ReportInput and hands the result to the preview; a parse or layout failure goes
 * to the status line and m_error. The preview links back to the text through each item's source
 * line: a click selects that line and a drag rewrites its x and y. Saving and the save prompt on
 * close are limited to administrator users, and a save first keeps the old file as .bak.
 */
#include "reports/ReportDesigner.h"

#include "reports/ReportDataBrowser.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportXmlHighlighter.h"
#include "units/CurrentUser.h"
#include "units/KxErrors.h"
#include "units/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QRegularExpression>
#include <cmath>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One text serves as the banner, the save action's tooltip and the message shown when a save is
// refused.
const QString ViewOnlyNotice = QStringLiteral("Hanya untuk dilihat: template hanya dapat disimpan oleh pengguna level "
                                              "Administrator.");

// The templates are shared by every workstation: only the administrator
// level saves them.
bool MaySaveTemplates()
{
    return CurrentUser.isAdministrator();
}

} // namespace

ReportDesigner::ReportDesigner(const QString &fileName, const QString &text, std::shared_ptr<const ReportInput> input,
                               QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_input(std::move(input))
{
    setWindowTitle(QStringLiteral("Desain Laporan - %1").arg(QFileInfo(fileName).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1280, 800);
    // buildUi must run first because setInput and setText use the widgets it creates. m_input is
    // dereferenced here and in every refresh, so it must not be null.
    buildUi();
    // setText ends with refreshPreview, so the first preview is built during construction.
    m_browser->setInput(*m_input);
    setText(text);
    if (!MaySaveTemplates())
        setNotice(ViewOnlyNotice);
}

void ReportDesigner::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *toolBar = new QToolBar(this);
    // The action is disabled for non-administrators. save() also checks again, because it is a
    // public slot.
    QAction *saveAction = toolBar->addAction(QStringLiteral("Simpan"), this, &ReportDesigner::save);
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setEnabled(MaySaveTemplates());
    saveAction->setToolTip(MaySaveTemplates() ? QStringLiteral("Simpan template (Ctrl+S); yang lama disimpan sebagai .bak")
                                              : ViewOnlyNotice);
    // F5 refreshes at once instead of waiting for the timer.
    toolBar->addAction(QStringLiteral("Perbarui Pratinjau"), this, &ReportDesigner::refreshPreview)->setShortcut(Qt::Key_F5);
    toolBar->addAction(QStringLiteral("Muat Ulang dari File"), this, &ReportDesigner::reloadFromFile);
    toolBar->addSeparator();
    // Ready objects to place in the band under the cursor.
    auto *objects = new QToolButton(toolBar);
    objects->setText(QStringLiteral("Sisipkan Objek"));
    objects->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(objects);
    // Each snippet is inserted verbatim at the editor's cursor. Placeholders such as [Data.kolom]
    // are left for the user to replace.
    const std::pair<const char *, const char *> snippets[] = {
        {"Teks", "<text x=\"0\" y=\"0\" w=\"60\" h=\"5\" style=\"Isi\">Teks</text>"},
        {"Teks data", "<text x=\"0\" y=\"0\" w=\"60\" h=\"5\" style=\"Isi\" stretch=\"true\">[Data.kolom]</text>"},
        {"Angka", "<text x=\"0\" y=\"0\" w=\"35\" h=\"5\" style=\"SelAngka\" format=\"n0\">[Data.kolom]</text>"},
        {"Garis", "<line x=\"0\" y=\"0\" w=\"100\" h=\"0\" line-width=\"0.3\" color=\"#0f5c4d\"/>"},
        {"Kotak", "<rect x=\"0\" y=\"0\" w=\"50\" h=\"20\" line-width=\"0.3\"/>"},
        {"Logo perusahaan", "<picture x=\"0\" y=\"0\" w=\"16\" h=\"16\" value=\"[Company.Logo]\"/>"},
        {"Kotak centang", "<checkbox x=\"0\" y=\"0\" w=\"3.6\" h=\"3.6\" value=\"[Data.kolom]\"/>"},
        {"Barcode Code 128", "<barcode x=\"0\" y=\"0\" w=\"60\" h=\"12\" type=\"code128\" value=\"[Data.kolom]\"/>"},
        {"Kode QR", "<barcode x=\"0\" y=\"0\" w=\"20\" h=\"20\" type=\"qr\" value=\"[Data.kolom]\"/>"},
        {"Nomor halaman", "<text x=\"0\" y=\"0\" w=\"45\" h=\"5\" style=\"KakiKanan\">Halaman [Page] dari [TotalPages]</text>"}};
    for (const auto &[label, xml] : snippets) {
        const QString text = QString::fromUtf8(xml);
        // Each action's lambda holds its own copy of the snippet text.
        menu->addAction(QString::fromUtf8(label), this, [this, text] { insertText(text); });
    }
    objects->setMenu(menu);
    toolBar->addWidget(objects);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Tutup"), this, &ReportDesigner::reject);
    layout->addWidget(toolBar);

    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("background:#fff4d6; color:#6b4e00; padding:4px;"));
    m_notice->hide();
    layout->addWidget(m_notice);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QSplitter(Qt::Vertical, split);
    m_editor = new QPlainTextEdit(left);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With no wrapping, each text block is exactly one line, which showLine and moveObject rely on
    // when they map a source line to a block.
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The highlighter is parented to the document, which owns and deletes it.
    new ReportXmlHighlighter(m_editor->document());
    m_browser = new ReportDataBrowser(left);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 1);
    m_preview = new ReportPreview(split);
    m_preview->setClosable(false);
    m_preview->setExportName(QFileInfo(m_fileName).completeBaseName());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(600);
    connect(m_refresh, &QTimer::timeout, this, &ReportDesigner::refreshPreview);
    // Every change restarts the timer, so the preview is rebuilt only after 600 ms without typing.
    // qOverload<> selects the argument-less start().
    connect(m_editor, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
    connect(m_browser, &ReportDataBrowser::insertRequested, this, &ReportDesigner::insertText);
    // A click on something in the preview finds its object in the text.
    connect(m_preview->pageView(), &ReportPageView::itemClicked, this, [this](const ReportItem &item) { showLine(item.sourceLine); });
    // Dragging an object in the preview moves it: its x and y change in the text.
    m_preview->pageView()->setDragEnabled(true);
    connect(m_preview->pageView(), &ReportPageView::itemMoved, this,
            [this](const ReportItem &item, QPointF delta) { moveObject(item.sourceLine, delta); });
}

QString ReportDesigner::text() const
{
    return m_editor->toPlainText();
}

void ReportDesigner::setText(const QString &text)
{
    m_editor->setPlainText(text);
    // Text that was just loaded does not count as an unsaved change, so closing right after
    // loading asks nothing.
    m_editor->document()->setModified(false);
    refreshPreview();
}

bool ReportDesigner::isModified() const
{
    return m_editor->document()->isModified();
}

void ReportDesigner::setNotice(const QString &notice)
{
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

void ReportDesigner::insertText(const QString &text)
{
    m_editor->insertPlainText(text);
    m_editor->setFocus();
}

void ReportDesigner::showLine(int line)
{
    // sourceLine counts from 1 and findBlockByLineNumber from 0. An out-of-range line gives an
    // invalid block and is ignored.
    const QTextBlock block = m_editor->document()->findBlockByLineNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.select(QTextCursor::LineUnderCursor);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus();
}

void ReportDesigner::moveObject(int line, QPointF deltaMm)
{
    const QTextBlock block = m_editor->document()->findBlockByLineNumber(line - 1);
    if (!block.isValid())
        return;
    QString text = block.text();
    static const QRegularExpression objectTag(QStringLiteral("<(text|picture|line|rect|checkbox|barcode)\\b"));
    // The x and y are found by a search over the whole line, so a line with no object tag, or with
    // several, is refused instead of editing the wrong object.
    if (text.count(objectTag) != 1) {
        m_status->setText(QStringLiteral("Objek ini berbagi baris dengan objek lain; pindahkan lewat teks template."));
        return;
    }
    // New places on a half-millimetre grid.
    const auto shift = [&text](const QString &name, double delta) {
        // Example: x="12.3" dragged by 4.46 mm gives (12.3 + 4.46) * 2 = 33.52, rounded to 34,
        // halved to 17, so the text becomes x="17". When the attribute is missing, the computed
        // value is not written back.
        const QRegularExpression attribute(QStringLiteral("\\b%1=\"([-0-9.]+)\"").arg(name));
        const QRegularExpressionMatch m = attribute.match(text);
        const double value = m.hasMatch() ? m.captured(1).toDouble() : 0;
        const QString moved = QStringLiteral("%1=\"%2\"").arg(name, QString::number(std::round((value + delta) * 2) / 2, 'g', 6));
        if (m.hasMatch())
            text.replace(m.capturedStart(), m.capturedLength(), moved);
    };
    shift(QStringLiteral("x"), deltaMm.x());
    shift(QStringLiteral("y"), deltaMm.y());
    QTextCursor cursor(block);
    cursor.select(QTextCursor::LineUnderCursor);
    // Replacing through a cursor keeps the change undoable. The resulting textChanged starts the
    // timer, which the direct refreshPreview below stops at once.
    cursor.insertText(text);
    refreshPreview();
    // The line is selected again after the rebuild, so the moved object stays highlighted.
    showLine(line);
}

void ReportDesigner::refreshPreview()
{
    // Stopping a pending timer keeps one edit from rebuilding the preview twice.
    m_refresh->stop();
    try {
        const ReportTemplate report = ReportTemplateReader::read(text());
        auto doc = std::make_shared<ReportDocument>(ReportLayout::build(report, *m_input));
        const int pages = doc->pageCount();
        // first is true only while the preview has never received a document.
        const bool first = !m_preview->document();
        m_preview->setDocument(std::move(doc));
        // The whole width of the page beside the text, from the first look on.
        if (first)
            QTimer::singleShot(0, m_preview->pageView(), &ReportPageView::fitWidth);
        m_error.clear();
        m_status->setStyleSheet(QString());
        m_status->setText(QStringLiteral("Template benar: %1 halaman").arg(pages));
    } catch (const std::exception &e) {
        // The preview keeps the last good pages while the text is wrong.
        m_error = ExceptionText(e);
        m_status->setStyleSheet(QStringLiteral("color:#b00020;"));
        m_status->setText(m_error);
    }
}

bool ReportDesigner::save()
{
    // The templates are shared by every workstation: only the
    // administrator level changes them; others may try a layout here and
    // look at the preview.
    if (!MaySaveTemplates()) {
        ShowMsg(ViewOnlyNotice);
        return false;
    }
    // The refresh makes m_error match the current text before the decision to save.
    refreshPreview();
    // A faulty template is saved only after the user agrees to keep it.
    if (!m_error.isEmpty() && !Confirm(QStringLiteral("Template masih salah:\r\n%1\r\n\r\nTetap disimpan?").arg(m_error)))
        return false;
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // What is overwritten stays beside it as "<name>.bak".
    if (QFile::exists(m_fileName)) {
        const QString backup = m_fileName + QStringLiteral(".bak");
        // QFile::copy does not overwrite an existing file, so the old backup is removed first.
        QFile::remove(backup);
        if (!QFile::copy(m_fileName, backup)) {
            ShowError(QStringLiteral("Cadangan template %1 tidak bisa dibuat; template tidak disimpan").arg(backup));
            return false;
        }
    }
    // QSaveFile writes to a temporary file and replaces the template only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        ShowError(QStringLiteral("Template tidak bisa disimpan ke %1: %2").arg(m_fileName, file.errorString()));
        return false;
    }
    m_editor->document()->setModified(false);
    setNotice(QString());
    m_status->setText(QStringLiteral("Template disimpan ke %1").arg(m_fileName));
    return true;
}

void ReportDesigner::reloadFromFile()
{
    // Reloading replaces the editor text without asking, and setText marks the result as
    // unmodified.
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("File template %1 belum ada").arg(m_fileName));
        return;
    }
    setText(QString::fromUtf8(file.readAll()));
}

void ReportDesigner::reject()
{
    // Non-administrators close without a prompt because they cannot save. If the user agrees and
    // the save fails, the dialog stays open; if the user declines, the edits are dropped.
    if (isModified() && MaySaveTemplates()) {
        if (Confirm(QStringLiteral("Template sudah diubah. Simpan perubahan?")) && !save())
            return;
    }
    QDialog::reject();
}
