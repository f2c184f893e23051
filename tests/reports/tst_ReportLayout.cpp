#include "reports/ReportLayout.h"
#include "reports/ReportMemoryTable.h"
#include "reports/ReportTemplateReader.h"
#include "units/KxErrors.h"

#include <QtTest>

// The page model of small templates: what lands where, on which page.
class ReportLayoutTest : public QObject
{
    Q_OBJECT

private:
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

    static ReportDocument build(const QString &xml, const ReportInput &input)
    {
        return ReportLayout::build(ReportTemplateReader::read(xml), input);
    }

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
        QCOMPARE(title->rect, QRectF(10, 15, 100, 8));
        const ReportItem *second = findText(doc, QStringLiteral("Peserta 2"));
        QVERIFY(second);
        QCOMPARE(second->rect, QRectF(12, 10 + 20 + 6 + 1, 80, 5));
    }
};

QTEST_MAIN(ReportLayoutTest)
#include "tst_ReportLayout.moc"
