/*
 * Runs the guide window. Page names come from listing the resource folder, and titles come from
 * each page's first heading. Every change of the search box rebuilds the list. Choosing a row
 * loads that page into the browser and highlights the search words. Each list item keeps its
 * page's resource name under Qt::UserRole, and pageChosen and showPage both match on that name.
 */
#include "app/FormBantuan.h"

#include "forms/FormRoutines.h"
#include "forms/MdiHost.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// This is also the browser's search path, so bare page names such as those in links resolve inside
// the resources.
const QString GuideRoot = QStringLiteral(":/guide/");

// A missing or unreadable page gives an empty string, which contains no search word and has no
// heading.
QString pageText(const QString &name)
{
    QFile file(GuideRoot + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The words of a page without its markup, for the search.
QString plainText(const QString &html)
{
    // Only tags are removed; entities such as &amp; stay as written.
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text;
}

} // namespace

QStringList TfrmBantuan::PageNames()
{
    // The pages are named with a number first, which gives their order.
    return QDir(GuideRoot).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QString TfrmBantuan::PageTitle(const QString &name)
{
    // The non-greedy, dot-matches-all pattern takes a heading spread over lines up to its first
    // closing tag. For example, "<h1>Mulai <b>Cepat</b></h1>" gives the title "Mulai Cepat".
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = heading.match(pageText(name));
    return m.hasMatch() ? plainText(m.captured(1)).simplified() : name;
}

TfrmBantuan::TfrmBantuan(QWidget *parent)
    : TfrmBase(parent)
{
    setObjectName(QStringLiteral("TfrmBantuan"));
    SetTitle(QStringLiteral("Panduan Aplikasi"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 640);

    auto *splitter = new QSplitter(body());
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    leftLayout->addWidget(new QLabel(QStringLiteral("Cari:"), left));
    edtCari = new QLineEdit(left);
    edtCari->setObjectName(QStringLiteral("edtCari"));
    edtCari->setPlaceholderText(QStringLiteral("kata yang dicari"));
    edtCari->setClearButtonEnabled(true);
    leftLayout->addWidget(edtCari);
    lstHalaman = new QListWidget(left);
    lstHalaman->setObjectName(QStringLiteral("lstHalaman"));
    // Long topic titles wrap instead of being cut off.
    lstHalaman->setWordWrap(true);
    lstHalaman->setTextElideMode(Qt::ElideNone);
    lstHalaman->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstHalaman->setResizeMode(QListView::Adjust);
    leftLayout->addWidget(lstHalaman, 1);
    txtHalaman = new QTextBrowser(splitter);
    txtHalaman->setObjectName(QStringLiteral("txtHalaman"));
    txtHalaman->setSearchPaths({GuideRoot});
    txtHalaman->setOpenExternalLinks(false);
    splitter->addWidget(left);
    splitter->addWidget(txtHalaman);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({320, 680});
    bodyLayout()->addWidget(splitter, 1);

    connect(edtCari, &QLineEdit::textChanged, this, [this] { fillList(); });
    connect(lstHalaman, &QListWidget::currentRowChanged, this, [this] { pageChosen(); });
    // Links between pages ("20-login.html") stay inside the guide.
    connect(txtHalaman, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme().isEmpty())
            showPage(url.path());
    });
    fillList();
}

void TfrmBantuan::fillList()
{
    // Collapsing runs of spaces first means "surat   rekom " splits into exactly "surat" and
    // "rekom".
    const QStringList words = edtCari->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The page on show is remembered by resource name, so it stays selected when it survives the
    // new filter.
    const QString shown = lstHalaman->currentItem() ? lstHalaman->currentItem()->data(Qt::UserRole).toString()
                                                    : QString();
    // Blocking signals stops clearing and re-adding items from loading a page for each row change.
    lstHalaman->blockSignals(true);
    lstHalaman->clear();
    for (const QString &name : PageNames()) {
        const QString text = plainText(pageText(name));
        // A page stays only if every word occurs case-insensitively in its tag-free text. With no
        // words, every page stays.
        bool all = true;
        for (const QString &word : words)
            all = all && text.contains(word, Qt::CaseInsensitive);
        if (!all)
            continue;
        auto *item = new QListWidgetItem(PageTitle(name), lstHalaman);
        item->setData(Qt::UserRole, name);
        if (name == shown)
            lstHalaman->setCurrentItem(item);
    }
    lstHalaman->blockSignals(false);
    // If the remembered page dropped out, selecting row 0 fires the now unblocked row signal,
    // which loads that page. Otherwise the page stays and only its marks follow the new words.
    if (!lstHalaman->currentItem() && lstHalaman->count() > 0)
        lstHalaman->setCurrentRow(0);
    else
        markSearch();
    // With no page left, the browser shows a notice instead of the last page.
    if (lstHalaman->count() == 0)
        txtHalaman->setHtml(QStringLiteral("<p>Tidak ada halaman yang memuat kata tersebut.</p>"));
}

void TfrmBantuan::pageChosen()
{
    QListWidgetItem *item = lstHalaman->currentItem();
    if (!item)
        return;
    // The resource name resolves against the search path, so the browser loads it from the guide
    // folder.
    txtHalaman->setSource(QUrl(item->data(Qt::UserRole).toString()));
    markSearch();
}

void TfrmBantuan::showPage(const QString &name)
{
    // Selecting the row fires currentRowChanged, and pageChosen then loads the page.
    for (int row = 0; row < lstHalaman->count(); ++row)
        if (lstHalaman->item(row)->data(Qt::UserRole).toString() == name) {
            lstHalaman->setCurrentRow(row);
            return;
        }
    // Not in the filtered list: show it all the same.
    edtCari->clear();
    // A non-empty box emits textChanged when cleared, which refills the list with every page, so
    // this second scan finds the name if such a page exists.
    for (int row = 0; row < lstHalaman->count(); ++row)
        if (lstHalaman->item(row)->data(Qt::UserRole).toString() == name)
            lstHalaman->setCurrentRow(row);
}

void TfrmBantuan::markSearch()
{
    // Each word is searched from the top of the document, case-insensitively by default. Each
    // hit's cursor becomes the start of the next search, and a null cursor ends the loop.
    QList<QTextEdit::ExtraSelection> marks;
    const QStringList words = edtCari->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        QTextCursor cursor(txtHalaman->document());
        while (!(cursor = txtHalaman->document()->find(word, cursor)).isNull()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = cursor;
            mark.format.setBackground(QColor(255, 236, 139));
            marks << mark;
        }
    }
    // Replacing the whole set drops the previous search's marks, and an empty word list clears
    // them all.
    txtHalaman->setExtraSelections(marks);
}

void ShowBantuan()
{
    // Only one guide is open at a time: an existing one, found by object name, is activated as a
    // tab or else raised.
    if (TfrmBase *open = FindForm(QStringLiteral("TfrmBantuan"))) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()); sub && MdiArea())
            MdiArea()->setActiveSubWindow(sub);
        else
            open->raise();
        return;
    }
    auto *form = new TfrmBantuan();
    ShowAsChild(form);
    form->SetWindowStateIfNoMaximizedChild(Qt::WindowMaximized);
}
