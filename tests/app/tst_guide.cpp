// The built-in user guide: its pages come from the resources in order, each
// with its title; the search keeps only the pages holding every word typed
// and a link between pages opens the other page.

#include "app/FormBantuan.h"
#include "app/JelavaApplication.h"
#include "TestMain.h"

#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

class GuideTest : public QObject
{
    Q_OBJECT
private slots:
    void pagesInOrderWithTitles();
    void searchKeepsPagesWithEveryWord();
    void linkOpensOtherPage();
    void qtDialogsSpeakIndonesian();
};

void GuideTest::pagesInOrderWithTitles()
{
    const QStringList pages = TfrmBantuan::PageNames();
    QVERIFY(pages.size() >= 8);
    QCOMPARE(pages.first(), QString("10-mulai.html"));
    // Sorting by file name fixes the reading order, so a page's place comes from its numeric
    // prefix, such as "10-" for the first page; the prefixes must keep the same width, or "100-"
    // would sort before "20-".
    QVERIFY(std::is_sorted(pages.begin(), pages.end()));
    QCOMPARE(TfrmBantuan::PageTitle("10-mulai.html"), QString("Memulai"));
    TfrmBantuan form;
    // The form lists every page, opens on the first row, and shows that row's text, which names
    // the product.
    QCOMPARE(form.lstHalaman->count(), pages.size());
    QCOMPARE(form.lstHalaman->currentRow(), 0);
    QVERIFY(form.txtHalaman->toPlainText().contains("Jelava Profesional Plus"));
}

void GuideTest::searchKeepsPagesWithEveryWord()
{
    TfrmBantuan form;
    // Only the text is set, with no key events or event loop, so the list must filter again as
    // soon as the text changes.
    form.edtCari->setText("kurs jual");
    QVERIFY(form.lstHalaman->count() >= 1);
    // Each page left in the list is selected in turn and must hold both words; lowering its text
    // makes the check ignore case.
    for (int row = 0; row < form.lstHalaman->count(); ++row) {
        form.lstHalaman->setCurrentRow(row);
        const QString text = form.txtHalaman->toPlainText().toLower();
        QVERIFY(text.contains("kurs") && text.contains("jual"));
    }
    // The words found are also marked with extra selections in the page shown.
    QVERIFY(!form.txtHalaman->extraSelections().isEmpty());
    // A word found on no page empties the list, and the browser shows a notice instead of the last
    // page.
    form.edtCari->setText("zzqqxx");
    QCOMPARE(form.lstHalaman->count(), 0);
    QVERIFY(form.txtHalaman->toPlainText().contains("Tidak ada halaman"));
    // Clearing the search brings back every page.
    form.edtCari->clear();
    QCOMPARE(form.lstHalaman->count(), TfrmBantuan::PageNames().size());
}

void GuideTest::linkOpensOtherPage()
{
    TfrmBantuan form;
    form.showPage("50-jamaah.html");
    QVERIFY(form.txtHalaman->toPlainText().contains("Data jamaah"));
    // Emitting anchorClicked, as the browser does on a click, must show the linked page and also
    // select its row, whose item holds the file name under Qt::UserRole.
    emit form.txtHalaman->anchorClicked(QUrl("20-login-hak-akses.html"));
    QVERIFY(form.txtHalaman->toPlainText().contains("Level akses"));
    QCOMPARE(form.lstHalaman->currentItem()->data(Qt::UserRole).toString(), QString("20-login-hak-akses.html"));
}

void GuideTest::qtDialogsSpeakIndonesian()
{
    // Once the Indonesian texts are installed, Qt's own strings are checked twice: through
    // translate and on the buttons of a real QMessageBox.
    QVERIFY(InstallIndonesianQtTexts());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Ya"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Cari di:"));
    QMessageBox box(QMessageBox::Question, "Tanya", "Lanjut?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Ya"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QString("&Tidak"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Batal"));
}

JELAVA_TEST_MAIN(GuideTest)
#include "tst_guide.moc"
