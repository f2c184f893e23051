/*
 * Lays out small templates over in-memory tables and inspects the resulting pages. The checks
 * cover positions in millimetres, page breaks, group and master-detail bands, stretching and
 * shrinking text, conditional bands, variables, barcodes and checkboxes. Most tests compare the
 * ordered texts of a page, or use findText to locate one text and check its rectangle or page. The
 * last tests check the default layout's round trip through the template writer and reader, and the
 * page sizes derived from size and orientation. Each test makes its own input, so none depends on
 * another.
 */
#include "reports/ReportDefaultLayout.h"
#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportTemplateWriter.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QRectF>


// The page model of small templates: what lands where, on which page.
class ReportLayoutTest : public QObject
{
    Q_OBJECT

private:
    // Rows are numbered from 1 and cities repeat every six rows in runs of two, three and one, so
    // six rows form three groups of sizes 2, 3 and 1. Each payment is 1000 × row number plus a
    // quarter, for example 1,000.25 for row 1 and 2,000.25 for row 2.
    static std::shared_ptr<ReportMemoryTable> pilgrims(int rows)
    {
        auto t = std::make_shared<ReportMemoryTable>();
        t->addColumn(QStringLiteral("nama"));
        t->addColumn(QStringLiteral("kota"));
        t->addColumn(QStringLiteral("bayar"), ReportFieldType::Decimal);
        static const char *const cities[] = {"Bandung", "Bandung", "Garut", "Garut", "Garut", "Tasikmalaya"};
        for (int i = 0; i < rows; ++i)
            t->addRow({QStringLiteral("Peserta %1").arg(i + 1), QString::fromLatin1(cities[i % 6]),
                       QVariant::fromValue(Decimal::fromParts(1000 * (i + 1), 2500))});
        return t;
    }

    // Reads the XML and lays it out in one step, so both template errors and layout errors surface
    // as exceptions from this call.
    static ReportDocument build(const QString &xml, const ReportInput &input)
    {
        return ReportLayout::build(ReportTemplateReader::read(xml), input);
    }

    // Scans pages in order, and each page's items in order, returning the first text item whose
    // whole text equals the argument, or nullptr if none does. The page index is written only on a
    // match, and only when a pointer was given.
    static const ReportItem *findText(const ReportDocument &doc, const QString &text, int *page = nullptr)
    {
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const ReportItem &item : doc.pages[std::size_t(p)].items) {
                if (item.kind == ReportItemKind::Text && item.text == text) {
                    if (page)
                        *page = p;
                    return &item;
                }
            }
        }
        return nullptr;
    }

private slots:
    void textsArePlacedInMillimetres()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(2));
        input.variables.insert(QStringLiteral("NamaPerusahaan"), QStringLiteral("PT Jelava Wisata"));
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <page size="A4" margin="10"/>
  <title height="20"><text x="0" y="5" w="100" h="8">[NamaPerusahaan]</text></title>
  <data dataset="Nota"><row height="6"><text x="2" y="1" w="80" h="5">[Nota.nama]</text></row></data>
</report>)"), input);
        QCOMPARE(doc.pageCount(), 1);
        const ReportItem *title = findText(doc, QStringLiteral("PT Jelava Wisata"));
        QVERIFY(title);
        // A position is the page margin plus the object's offset in its band: x = 10 + 0, y = 10 +
        // 5.
        QCOMPARE(title->rect, QRectF(10, 15, 100, 8));
        const ReportItem *second = findText(doc, QStringLiteral("Peserta 2"));
        QVERIFY(second);
        // Second row: 10 mm margin, 20 mm title and the first 6 mm row, plus the object's own 1 mm
        // offset, gives a top of 37.
        QCOMPARE(second->rect, QRectF(12, 10 + 20 + 6 + 1, 80, 5));
    }

    void pageBreaksRepeatHeadersAndNumberPages()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(100));
        // Body: 297 - 2*10 margins - 8 footer = 269 mm; title 20, header 6
        // on every page, rows 10: 24 rows on page 1, 26 on the next pages.
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <page size="A4" margin="10"/>
  <title height="20"><text x="0" y="0" w="100" h="8">Daftar</text></title>
  <data dataset="Nota">
    <header height="6"><text x="0" y="0" w="50" h="6">Nama</text></header>
    <row height="10"><text x="0" y="0" w="80" h="5">[Nota.nama]</text></row>
  </data>
  <pagefooter height="8"><text x="0" y="2" w="100" h="5">Halaman [Page] dari [TotalPages]</text></pagefooter>
</report>)"), input);
        // 24 rows go on the first page and 26 on each of the next two, 76 in all, so the last 24
        // rows need a fourth page.
        QCOMPARE(doc.pageCount(), 4);
        int page = -1;
        QVERIFY(findText(doc, QStringLiteral("Peserta 24"), &page));
        QCOMPARE(page, 0);
        QVERIFY(findText(doc, QStringLiteral("Peserta 25"), &page));
        QCOMPARE(page, 1);
        // A continued page starts right after the repeated header: 10 mm margin plus 6 mm header.
        QCOMPARE(findText(doc, QStringLiteral("Peserta 25"))->rect.top(), 10.0 + 6.0);
        QVERIFY(findText(doc, QStringLiteral("Peserta 51"), &page));
        // The first two pages hold 24 + 26 = 50 rows, so row 51 opens the third page.
        QCOMPARE(page, 2);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.pages[std::size_t(p)].texts();
            // The header appears once on every page, each page footer carries the final page
            // total, and the title appears only on the first page.
            QCOMPARE(texts.count(QStringLiteral("Nama")), 1);
            QVERIFY(texts.contains(QStringLiteral("Halaman %1 dari 4").arg(p + 1)));
            QCOMPARE(texts.count(QStringLiteral("Daftar")), p == 0 ? 1 : 0);
        }
        const ReportItem *footer = findText(doc, QStringLiteral("Halaman 2 dari 4"));
        // The page footer sits against the bottom margin at 297 − 10 − 8 = 279, and its object
        // adds a 2 mm offset.
        QCOMPARE(footer->rect.top(), 297.0 - 10 - 8 + 2);
    }

    void groupBandsCarryExactSums()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(6));
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <data dataset="Nota">
    <group expression="Nota.kota">
      <header height="6"><text x="0" y="0" w="60" h="6">Kota [Nota.kota]</text></header>
      <footer height="6"><text x="0" y="0" w="60" h="6">[Nota.kota]: [Count()] peserta, [FormatNumber(Sum(Nota.bayar), 2)]</text></footer>
    </group>
    <row height="5"><text x="5" y="0" w="60" h="5">[Line]. [Nota.nama]</text></row>
    <footer height="6"><text x="0" y="0" w="60" h="6">Total [FormatNumber(Sum(Nota.bayar), 4)]</text></footer>
  </data>
  <summary height="6"><text x="0" y="0" w="60" h="6">Rata-rata [Avg(Nota.bayar)]</text></summary>
</report>)"), input);
        // Count and Sum in a group footer cover only that group, the data footer sums every row,
        // and Avg in the summary uses all six: 21,001.5 / 6 = 3,500.25.
        QCOMPARE(doc.pageCount(), 1);
        // Worked sums: 1,000.25 + 2,000.25 = 3,000.50, and 3,000.25 + 4,000.25 + 5,000.25 =
        // 12,000.75. The total of 21,001.5 shows four digits, 21.001,5000, because of the format
        // argument.
        const QStringList expected{
            QStringLiteral("Kota Bandung"), QStringLiteral("1. Peserta 1"), QStringLiteral("2. Peserta 2"),
            QStringLiteral("Bandung: 2 peserta, 3.000,50"),
            QStringLiteral("Kota Garut"), QStringLiteral("3. Peserta 3"), QStringLiteral("4. Peserta 4"), QStringLiteral("5. Peserta 5"),
            QStringLiteral("Garut: 3 peserta, 12.000,75"),
            QStringLiteral("Kota Tasikmalaya"), QStringLiteral("6. Peserta 6"), QStringLiteral("Tasikmalaya: 1 peserta, 6.000,25"),
            QStringLiteral("Total 21.001,5000"), QStringLiteral("Rata-rata 3.500,25")};
        QCOMPARE(doc.pages.front().texts(), expected);
        // The footer value is the exact decimal, not a double.
        QCOMPARE(findText(doc, QStringLiteral("Rata-rata 3.500,25"))->value, QVariant());
    }

    void numberingRestartsInEachGroup()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(6));
        // A rooming list numbers the pilgrims of each hotel from 1.
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <data dataset="Nota">
    <group expression="Nota.kota" numbering="restart">
      <header height="6"><text x="0" y="0" w="60" h="6">Kota [Nota.kota]</text></header>
    </group>
    <row height="5"><text x="5" y="0" w="60" h="5">[Line]. [Nota.nama]</text></row>
  </data>
</report>)"), input);
        // With numbering set to restart, Line begins again at 1 after each group header; in the
        // previous test, without it, Line runs on across groups.
        const QStringList expected{QStringLiteral("Kota Bandung"), QStringLiteral("1. Peserta 1"), QStringLiteral("2. Peserta 2"),
                                   QStringLiteral("Kota Garut"), QStringLiteral("1. Peserta 3"), QStringLiteral("2. Peserta 4"),
                                   QStringLiteral("3. Peserta 5"), QStringLiteral("Kota Tasikmalaya"), QStringLiteral("1. Peserta 6")};
        QCOMPARE(doc.pages.front().texts(), expected);
    }

    void sumIsExactForTenths()
    {
        auto t = std::make_shared<ReportMemoryTable>();
        t->addColumn(QStringLiteral("n"), ReportFieldType::Decimal);
        // Each value is 0.1, and ten of them must sum to exactly 1 for the footer comparison to
        // print the true text.
        for (int i = 0; i < 10; ++i)
            t->addRow({QVariant::fromValue(Decimal::fromParts(0, 1000))});
        ReportInput input;
        input.addDataset(QStringLiteral("D"), t);
        // The row band is 1 mm high with no objects, so only the footer prints, after summing over
        // all ten rows.
        const ReportDocument doc = build(QStringLiteral(R"(
<report><data dataset="D"><row height="1"/><footer height="5"><text x="0" y="0" w="50" h="5">[Sum(D.n) = 1]</text></footer></data></report>)"),
                                         input);
        QVERIFY(findText(doc, QStringLiteral("Ya")));
    }

    void detailRowsFollowTheirMaster()
    {
        // The master's id column holds integers while the detail's key column holds their text,
        // and the link still has to match them.
        auto master = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("id"), QStringLiteral("nama")});
        master->addRow({1, QStringLiteral("Ahmad")});
        master->addRow({2, QStringLiteral("Budi")});
        master->addRow({3, QStringLiteral("Citra")});
        auto detail = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("idpeserta"), QStringLiteral("barang")});
        detail->addRow({QStringLiteral("2"), QStringLiteral("Koper")});
        detail->addRow({QStringLiteral("1"), QStringLiteral("Mukena")});
        detail->addRow({QStringLiteral("2"), QStringLiteral("Buku Doa")});
        ReportInput input;
        input.addDataset(QStringLiteral("Peserta"), master);
        input.addDataset(QStringLiteral("Barang"), detail);
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <data dataset="Peserta">
    <row height="5"><text x="0" y="0" w="50" h="5">[Peserta.nama]</text></row>
    <data dataset="Barang" link="id=idpeserta">
      <row height="5"><text x="10" y="0" w="50" h="5">- [Barang.barang] ([Line])</text></row>
      <footer height="5"><text x="10" y="0" w="50" h="5">[Count()] barang</text></footer>
    </data>
  </data>
</report>)"), input);
        // Details appear under their master in the detail table's order, and Line restarts for
        // each master. A master with no details gets neither rows nor the detail footer.
        const QStringList expected{QStringLiteral("Ahmad"), QStringLiteral("- Mukena (1)"), QStringLiteral("1 barang"),
                                   QStringLiteral("Budi"), QStringLiteral("- Koper (1)"), QStringLiteral("- Buku Doa (2)"),
                                   QStringLiteral("2 barang"), QStringLiteral("Citra")};
        QCOMPARE(doc.pages.front().texts(), expected);
    }

    void stretchingTextGrowsItsBand()
    {
        auto t = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("alamat")});
        t->addRow({QStringLiteral("Jl. Soekarno-Hatta No. 128, Kelurahan Cijaura, Kecamatan Buahbatu, Kota Bandung, Jawa Barat 40286")});
        t->addRow({QStringLiteral("Garut")});
        ReportInput input;
        input.addDataset(QStringLiteral("D"), t);
        const ReportDocument doc = build(QStringLiteral(R"(
<report>
  <page size="A4" margin="10"/>
  <data dataset="D"><row height="6">
    <text x="0" y="0" w="40" h="6" stretch="true" border="all">[D.alamat]</text>
    <text x="40" y="0" w="20" h="6" border="all">x</text>
  </row></data>
</report>)"), input);
        const std::vector<ReportItem> &items = doc.pages.front().items;
        QCOMPARE(items.size(), std::size_t(4));
        // The long address wraps to at least three lines, and its cell grows past the 6 mm band
        // height.
        QVERIFY(items[0].lines.size() >= 3);
        const double grown = items[0].rect.height();
        QVERIFY(grown > 6);
        // The neighbouring cell follows the taller one; the next row starts below.
        QCOMPARE(items[1].rect.height(), grown);
        QCOMPARE(items[2].rect.top(), 10 + grown);
        QCOMPARE(items[2].lines, QStringList{QStringLiteral("Garut")});
    }

    void printIfLeavesBandsOut()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(6));
        const ReportDocument doc = build(QStringLiteral(R"(
<report><data dataset="Nota"><row height="5" print-if="Nota.kota = 'Garut'"><text x="0" y="0" w="50" h="5">[Nota.nama]</text></row></data></report>)"),
                                         input);
        // Only rows whose city is Garut print, which are indices 2 to 4 of the six-row cycle.
        QCOMPARE(doc.pages.front().texts(), (QStringList{QStringLiteral("Peserta 3"), QStringLiteral("Peserta 4"), QStringLiteral("Peserta 5")}));
    }

    void emptyDatasetGivesOnePageWithoutRows()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(0));
        const ReportDocument doc = build(QStringLiteral(R"(
<report><title height="10"><text x="0" y="0" w="50" h="5">Judul</text></title>
<data dataset="Nota"><header height="5"><text x="0" y="0" w="50" h="5">Nama</text></header>
<row height="5"><text x="0" y="0" w="50" h="5">[Nota.nama]</text></row></data></report>)"), input);
        QCOMPARE(doc.pageCount(), 1);
        // With no rows, neither the row band nor the data header prints, but the title still fills
        // one page.
        QCOMPARE(doc.pages.front().texts(), QStringList{QStringLiteral("Judul")});
    }

    void variablesMatchIgnoringCase_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::newRow("lower") << QStringLiteral("namaperusahaan");
        QTest::newRow("upper") << QStringLiteral("NAMAPERUSAHAAN");
        QTest::newRow("as set") << QStringLiteral("NamaPerusahaan");
        QTest::newRow("mixed") << QStringLiteral("nAmApErUsAhAaN");
    }

    void variablesMatchIgnoringCase()
    {
        QFETCH(QString, requested);
        ReportInput input;
        // Two names that differ only in case, each with its own value.
        input.variables.set({QStringLiteral("NamaPerusahaan"), QStringLiteral("namaperusahaan")},
                            {QStringLiteral("PT Jelava Wisata"), QStringLiteral("kedua")});
        // Each requested spelling is placed inside the title text as a variable reference.
        const ReportDocument doc = build(QStringLiteral("<report><title height=\"5\"><text x=\"0\" y=\"0\" w=\"80\" h=\"5\">[%1]</text></title></report>").arg(requested),
                                         input);
        // The first name in the list wins.
        QCOMPARE(doc.pages.front().texts(), QStringList{QStringLiteral("PT Jelava Wisata")});
    }

    void unknownColumnIsAnError()
    {
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), pilgrims(1));
        try {
            // The unknown column is reported while the layout is built, even for a single row,
            // with the dataset and column named in the message.
            build(QStringLiteral("<report><data dataset=\"Nota\"><row height=\"5\"><text x=\"0\" y=\"0\" w=\"80\" h=\"5\">[Nota.tidakada]</text></row></data></report>"),
                  input);
            QFAIL("no error");
        } catch (const EProgramError &e) {
            QCOMPARE(e.message(), QStringLiteral("Kolom Nota.tidakada tidak ada di data laporan"));
        }
    }

    void barcodesAndCheckBoxesKeepTheirValues()
    {
        auto t = std::make_shared<ReportMemoryTable>();
        t->addColumn(QStringLiteral("barcode"));
        t->addColumn(QStringLiteral("lunas"), ReportFieldType::Integer);
        t->addRow({QStringLiteral("00000000015"), 1});
        ReportInput input;
        input.addDataset(QStringLiteral("Nota"), t);
        const ReportDocument doc = build(QStringLiteral(R"(
<report><data dataset="Nota"><row height="20">
  <barcode x="0" y="0" w="50" h="15" type="code128" value="[Nota.barcode]"/>
  <barcode x="60" y="0" w="20" h="20" type="qr" value="ID [Nota.barcode]"/>
  <checkbox x="90" y="0" w="4" h="4" value="[Nota.lunas]"/>
</row></data></report>)"), input);
        const std::vector<ReportItem> &items = doc.pages.front().items;
        // A barcode's text is its evaluated value, including any literal text around the field,
        // and a checkbox whose value is 1 is checked.
        QCOMPARE(items.size(), std::size_t(3));
        QCOMPARE(items[0].kind, ReportItemKind::Barcode);
        QCOMPARE(items[0].text, QStringLiteral("00000000015"));
        QCOMPARE(items[0].shape().barcodeType, QStringLiteral("code128"));
        QCOMPARE(items[1].text, QStringLiteral("ID 00000000015"));
        QCOMPARE(items[2].kind, ReportItemKind::CheckBox);
        QVERIFY(items[2].shape().checked);
    }

    void shrinkingTextKeepsToOneLine()
    {
        auto t = std::make_shared<ReportMemoryTable>(QStringList{QStringLiteral("nama")});
        t->addRow({QStringLiteral("Hj. Euis Komariah binti Haji Abdurrahman Sukmajaya")});
        ReportInput input;
        input.addDataset(QStringLiteral("D"), t);
        const ReportDocument doc = build(QStringLiteral(R"(
<report><data dataset="D"><row height="8">
  <text x="0" y="0" w="40" h="8" size="12" shrink="true">[D.nama]</text>
  <text x="50" y="0" w="40" h="8" size="12">[D.nama]</text>
</row></data></report>)"), input);
        // Both objects print the same long name at size 12, but only the first is allowed to
        // shrink.
        const ReportItem &shrunk = doc.pages.front().items[0];
        const ReportItem &wrapped = doc.pages.front().items[1];
        QCOMPARE(shrunk.lines.size(), 1);
        QVERIFY(shrunk.style().fontSize < 12);
        QVERIFY(shrunk.style().fontSize >= 6);
        QVERIFY(wrapped.lines.size() > 1);
        QCOMPARE(wrapped.style().fontSize, 12.0);
    }

    void defaultLayoutSurvivesWritingAndReading()
    {
        ReportMemoryTable main;
        main.addColumn(QStringLiteral("nama"));
        main.addColumn(QStringLiteral("nama kolom"));
        main.addColumn(QStringLiteral("bayar"), ReportFieldType::Decimal);
        main.addColumn(QStringLiteral("foto"), ReportFieldType::Blob);
        // Builds a template for dataset Peserta from the column list of main.
        const ReportTemplate t = ReportDefaultLayout::build(QStringLiteral("Data Peserta"), QStringLiteral("Peserta"), main, nullptr);
        const QString xml = ReportTemplateWriter::write(t);
        const ReportTemplate back = ReportTemplateReader::read(xml);
        // Writing back what was read gives identical XML, so nothing in this template is lost
        // between the writer and the reader.
        QCOMPARE(ReportTemplateWriter::write(back), xml);
        QCOMPARE(back.data.size(), std::size_t(1));
        QCOMPARE(back.data.front().dataset, QStringLiteral("Peserta"));
        // Row number and three columns; the picture column is left out.
        QCOMPARE(back.data.front().row.objects.size(), std::size_t(4));
        // After the row number and the first column, the third object refers to the column whose
        // name has a space, so its reference is quoted.
        QCOMPARE(back.data.front().row.objects[2].content, QStringLiteral("[Peserta.\"nama kolom\"]"));
        QVERIFY(xml.contains(QStringLiteral("Halaman [Page] dari [TotalPages]")));
    }

    void orientationNamesTheShape_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("A4") << "size=\"A4\"" << QSizeF(210, 297);
        QTest::newRow("A4 landscape") << "size=\"A4\" orientation=\"landscape\"" << QSizeF(297, 210);
        QTest::newRow("card is wide") << "size=\"Kartu\"" << QSizeF(85.6, 53.98);
        // A card is wider than tall in its own size, so landscape keeps it wide and portrait swaps
        // the sides; A4 works the other way round.
        QTest::newRow("card landscape stays wide") << "size=\"Kartu\" orientation=\"landscape\"" << QSizeF(85.6, 53.98);
        QTest::newRow("card portrait") << "size=\"Kartu\" orientation=\"portrait\"" << QSizeF(53.98, 85.6);
        // An explicit width and height replace the named size.
        QTest::newRow("own size") << "size=\"A4\" width=\"100\" height=\"50\"" << QSizeF(100, 50);
    }

    void orientationNamesTheShape()
    {
        QFETCH(QString, page);
        QFETCH(QSizeF, size);
        const ReportTemplate t = ReportTemplateReader::read(QStringLiteral("<report><page %1 margin=\"5\"/></report>").arg(page));
        QCOMPARE(t.page.size, size);
    }
};

JELAVA_TEST_MAIN(ReportLayoutTest)
#include "tst_ReportLayout.moc"
