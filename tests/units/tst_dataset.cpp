// The in-memory dataset over a real result: reading, the row-text search,
// sorting, editing with the generated statements, refresh keeping the
// place, and named parameters.

#include "TestDatabase.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QSignalSpy>

class DatasetTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsTypes();
    void keywordFilter_data();
    void keywordFilter();
    void keywordFilterOffKeepsEveryRowAndFilterFunction();
    void longValuesReadSortAndSearch_data();
    void longValuesReadSortAndSearch();
    void sortToggle();
    void sortNumericAndNulls();
    void editPostWritesOnlyChangedColumns();
    void insertGetsServerKey();
    void deleteRemovesRow();
    void postFailureKeepsEditState();
    void refreshModes();
    void namedParameters();
    void bookmarksSurviveSortAndFilter();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void DatasetTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void DatasetTest::init()
{
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table peserta (idpeserta int auto_increment primary key, nama varchar(60) not null, "
               "kota varchar(30), saldo decimal(19,4), tgllahir date, catatan text) character set utf8mb4");
    // Keys given: a cluster node hands out auto-increment values in steps
    // of the cluster's size, and the cases below name rows by key.
    m_db->exec("insert into peserta (idpeserta, nama, kota, saldo, tgllahir, catatan) values "
               "(1, 'Ahmad Fauzi', 'Bandung', 1500000, '1980-02-29', null), "
               "(2, 'Siti Aminah', 'Jakarta', 250000.5, '1975-12-01', 'ab|cd'), "
               "(3, 'Budi Santoso', null, null, null, 'abc'), "
               "(4, 'Dewi Lestari', 'bandung', -20, '1990-06-15', 'Ünïcödé')");
}

void DatasetTest::cleanup()
{
    m_db.reset();
}

void DatasetTest::readsTypes()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    QCOMPARE(ds->recordCount(), 4);
    QCOMPARE(ds->fieldCount(), 6);
    QCOMPARE(ds->field(0).type, TKxFieldType::Integer);
    QVERIFY(ds->field(0).primaryKey && ds->field(0).autoIncrement);
    QCOMPARE(ds->field(3).type, TKxFieldType::Decimal);
    QCOMPARE(ds->field(4).type, TKxFieldType::Date);
    QCOMPARE(ds->text("nama"), QString("Ahmad Fauzi"));
    QCOMPARE(ds->asDecimal("saldo"), Decimal(1500000));
    QCOMPARE(ds->asDateTime("tgllahir").date(), QDate(1980, 2, 29));
    QVERIFY(ds->isNull("catatan"));
    ds->next();
    QCOMPARE(ds->asDecimal("saldo"), Decimal::fromParts(250000, 5000));
    // rowTextAt puts a "|" after every value, the last included, and prints the decimal with its
    // four places. Row 1 (Siti) reads 2, Siti Aminah, Jakarta, 250000.5000, 1975-12-01 and ab|cd,
    // each followed by "|". The "|" inside ab|cd is left as it is.
    QCOMPARE(ds->rowTextAt(1), std::string_view("2|Siti Aminah|Jakarta|250000.5000|1975-12-01|ab|cd|"));
    QVERIFY(ds->rawDataSize() > 0);
}

void DatasetTest::keywordFilter_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("rows");
    // With an empty keyword filtering stays off, so all four rows show. A keyword of three blanks
    // turns filtering on and still keeps all four.
    QTest::newRow("empty") << "" << 4;
    QTest::newRow("blank") << "   " << 4;
    // Both 'Bandung' (key 1) and 'bandung' (key 4) match, hence 2.
    QTest::newRow("case-insensitive") << "BANDUNG" << 2;
    QTest::newRow("lower") << "siti" << 1;
    QTest::newRow("any column") << "1975" << 1;
    // The stored 250000.5 reads as "250000.5000" in the row text, so the shorter keyword is found
    // inside it.
    QTest::newRow("hidden number text") << "250000.5" << 1;
    // "Bandung" ends a column and "1500000" starts the next: the "|"
    // between them keeps them apart...
    QTest::newRow("across columns") << "bandung1500000" << 0;
    // ...but a keyword with "|" crosses the boundary.
    QTest::newRow("with separator") << "bandung|1500000" << 1;
    QTest::newRow("separator inside a value") << "ab|cd" << 1;
    // Upper-case non-ASCII letters match the lower-case 'Ünïcödé' of key 4.
    QTest::newRow("non-ascii") << "ÜNÏ" << 1;
    QTest::newRow("no match") << "zzz" << 0;
}

void DatasetTest::keywordFilter()
{
    QFETCH(QString, keyword);
    QFETCH(int, rows);
    auto ds = KxDB->OpenReadOnlyQuery("select * from peserta");
    // Filtering is turned on only for a non-empty keyword. The "empty" row therefore counts an
    // unfiltered dataset, while "blank" counts a filtered one.
    ds->setFiltered(!keyword.isEmpty());
    ds->setFilterKeyword(keyword);
    QCOMPARE(ds->recordCount(), rows);
}

void DatasetTest::longValuesReadSortAndSearch_data()
{
    // Rows are held in several shapes by their values' lengths: a value
    // longer than 255 bytes, and a row longer than 65535 bytes, next to
    // the short rows.
    QTest::addColumn<int>("length");
    // Here catatan alone is 6 + 65500 + 12 = 65518 bytes. With the other columns and separators
    // the row text passes 65535, starting "5|" and ending "1970-01-02|".
    QTest::newRow("300 bytes") << 300;
    QTest::newRow("65500 bytes") << 65500;
}

void DatasetTest::longValuesReadSortAndSearch()
{
    QFETCH(int, length);
    m_db->exec(QString("insert into peserta (idpeserta, nama, kota, saldo, tgllahir, catatan) values "
                       "(5, 'Zainal Arifin', 'Garut', 75, '1970-01-02', concat('Mulai ', repeat('x', %1), ' Akhir|Jarum'))")
                   .arg(length));
    // catatan is selected second, so the long value sits in the middle of the row text and other
    // columns follow it. That is what lets "jarum|zainal" cross from catatan's end into nama.
    auto ds = KxDB->OpenReadOnlyQuery("select idpeserta, catatan, nama, kota, saldo, tgllahir from peserta order by idpeserta");
    QVERIFY(ds->locate("idpeserta", 5));
    QCOMPARE(ds->text("catatan"), QString("Mulai ") + QString(length, QLatin1Char('x')) + QString(" Akhir|Jarum"));
    QCOMPARE(ds->text("nama"), QString("Zainal Arifin"));
    QCOMPARE(ds->text("kota"), QString("Garut"));
    QCOMPARE(ds->asDecimal("saldo"), Decimal(75));
    QCOMPARE(ds->asDateTime("tgllahir").date(), QDate(1970, 1, 2));
    QVERIFY(ds->locate("idpeserta", 2));
    QCOMPARE(ds->text("catatan"), QString("ab|cd"));
    QCOMPARE(ds->text("nama"), QString("Siti Aminah"));
    // The search finds a keyword at the start, in the middle and at the
    // end of a long row, in either case, and only there.
    ds->setFiltered(true);
    // In order, these cover catatan's start in another case, the inside of the x run in upper
    // case, catatan's end, the step from catatan into nama, kota into saldo's "75.0000", and the
    // last column with its trailing separator.
    for (const char *keyword : {"mulai", "XXXXXXX", "akhir|jarum", "jarum|zainal", "Garut|75", "1970-01-02|"}) {
        ds->setFilterKeyword(QString::fromLatin1(keyword));
        QVERIFY2(ds->recordCount() == 1 && ds->asInteger("idpeserta") == 5, keyword);
    }
    // A run of x followed by y occurs nowhere, so no row is left.
    ds->setFilterKeyword("xxxxy");
    QCOMPARE(ds->recordCount(), 0);
    ds->setFiltered(false);
    // These sorts run with filtering off, over all five rows. Descending by nama puts Zainal
    // first. Ascending by kota orders Budi's null, Bandung, bandung, Garut, Jakarta, so Jakarta is
    // last.
    ds->sortBy(ds->fieldIndex("nama"), false);
    ds->first();
    QCOMPARE(ds->text("nama"), QString("Zainal Arifin"));
    ds->sortBy(ds->fieldIndex("kota"), true);
    ds->last();
    QCOMPARE(ds->text("kota"), QString("Jakarta"));
}

void DatasetTest::keywordFilterOffKeepsEveryRowAndFilterFunction()
{
    auto ds = KxDB->OpenReadOnlyQuery("select * from peserta");
    // The keyword is kept while filtering is off and only takes effect once setFiltered(true) is
    // called.
    ds->setFilterKeyword("bandung");
    QCOMPARE(ds->recordCount(), 4);   // filtering is off
    ds->setFiltered(true);
    QCOMPARE(ds->recordCount(), 2);
    // Column 3 is saldo. Together with the keyword "bandung" only Ahmad (1500000) passes, because
    // Dewi's -20 fails the test.
    ds->setFilterFunction([](const TKxDataset::Record &r) { return !r.isNull(3) && r.value(3).value<Decimal>() > Decimal(0); });
    QCOMPARE(ds->recordCount(), 1);
    // Turning filtering off drops the keyword but not the function. Ahmad and Siti have a positive
    // saldo, hence 2.
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 2);   // the form's own test stays
}

void DatasetTest::sortToggle()
{
    auto ds = KxDB->OpenReadOnlyQuery("select * from peserta order by idpeserta");
    KxDB->SortDataset(ds.get(), "nama");   // first click keeps the direction (ascending)
    // Column 1 is nama. Ascending gives Ahmad, Budi, Dewi, Siti, so Ahmad is at row 0 and Siti at
    // row 3.
    QCOMPARE(ds->textAt(0, 1), QString("Ahmad Fauzi"));
    QCOMPARE(ds->textAt(3, 1), QString("Siti Aminah"));
    KxDB->SortDataset(ds.get(), "nama");   // same column toggles
    QVERIFY(!ds->sortAscending());
    QCOMPARE(ds->textAt(0, 1), QString("Siti Aminah"));
    KxDB->SortDataset(ds.get(), "kota");   // new column keeps descending
    QVERIFY(!ds->sortAscending());
    // kota is column 2 of select *.
    QCOMPARE(ds->sortColumn(), 2);
    // Sorting survives a refresh.
    ds->refresh();
    QCOMPARE(ds->sortColumn(), 2);
    QVERIFY(!ds->sortAscending());
}

void DatasetTest::sortNumericAndNulls()
{
    auto ds = KxDB->OpenReadOnlyQuery("select * from peserta");
    // The order is null first, then -20, 250000.5 and 1500000. The comparison is numeric: text
    // order would put "1500000" before "250000.5".
    ds->sortBy(ds->fieldIndex("saldo"), true);
    QVERIFY(ds->isNullAt(0, 3));
    QCOMPARE(ds->decimalAt(1, 3), Decimal(-20));
    QCOMPARE(ds->decimalAt(2, 3), Decimal::fromParts(250000, 5000));
    QCOMPARE(ds->decimalAt(3, 3), Decimal(1500000));
}

void DatasetTest::editPostWritesOnlyChangedColumns()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    ds->edit();
    QCOMPARE(ds->state(), TKxDataset::Edit);
    ds->setValue("kota", "Cimahi");
    ds->setValue("saldo", QVariant::fromValue(Decimal::fromParts(12, 3456)));
    // Another workstation changes a column we did not touch.
    m_db->exec("update peserta set catatan='dari lain' where idpeserta=1");
    // The update must name only kota and saldo. Writing every column would put back the null
    // catatan read at open and overwrite 'dari lain', which the last check looks for.
    ds->post();
    QCOMPARE(ds->state(), TKxDataset::Browse);
    QCOMPARE(ds->text("kota"), QString("Cimahi"));
    QCOMPARE(KxDB->GetValue("select kota from peserta where idpeserta=1", vkText).toString(), QString("Cimahi"));
    QCOMPARE(KxDB->GetValue("select saldo from peserta where idpeserta=1", vkDecimal).value<Decimal>(), Decimal::fromParts(12, 3456));
    QCOMPARE(KxDB->GetValue("select catatan from peserta where idpeserta=1", vkText).toString(), QString("dari lain"));
}

void DatasetTest::insertGetsServerKey()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    int newRecordCalls = 0;
    // Each OnNewRecord hook runs once when insert() starts a row. The kota it sets is posted along
    // with the nama typed after it.
    ds->OnNewRecord.push_back([&](TKxDataset &d) {
        ++newRecordCalls;
        d.setValue("kota", "Depok");
    });
    QSignalSpy inserted(ds.get(), &TKxDataset::rowInserted);
    ds->insert();
    QCOMPARE(newRecordCalls, 1);
    // The name carries a quote and a backslash. The generated insert has to keep both for the
    // stored text to compare equal.
    ds->setValue("nama", "Nur O'Hara \\ baru");
    ds->post();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(ds->recordCount(), 5);
    // The key the server gave, whatever its step (a cluster node's differs).
    const int key = ds->value("idpeserta").toInt();
    QCOMPARE(key, KxDB->GetValue("select max(idpeserta) from peserta", vkInteger).toInt());
    const QString row = QStringLiteral(" from peserta where idpeserta=%1").arg(key);
    QCOMPARE(KxDB->GetValue("select nama" + row, vkText).toString(), QString("Nur O'Hara \\ baru"));
    QCOMPARE(KxDB->GetValue("select kota" + row, vkText).toString(), QString("Depok"));
}

void DatasetTest::deleteRemovesRow()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    // Positions count from zero, so 1 is Siti (key 2). After deleting her the position stays 1,
    // which now holds the next row, Budi.
    ds->setRecNo(1);
    ds->deleteRecord();
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(ds->text("nama"), QString("Budi Santoso"));
    QCOMPARE(KxDB->GetValue("select count(*) from peserta", vkInteger).toInt(), 3);
    QCOMPARE(KxDB->GetValue("select count(*) from peserta where idpeserta=2", vkInteger).toInt(), 0);
}

void DatasetTest::postFailureKeepsEditState()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    ds->edit();
    ds->setValue("nama", QVariant());   // NOT NULL
    // The server refuses the null, so post throws EDatabaseError. The dataset stays in Edit, so
    // the value can be corrected and posted again.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->post());
    QCOMPARE(ds->state(), TKxDataset::Edit);
    ds->setValue("nama", "Ahmad F.");
    ds->post();
    QCOMPARE(KxDB->GetValue("select nama from peserta where idpeserta=1", vkText).toString(), QString("Ahmad F."));
    // A hook that stops the post leaves the row being edited.
    ds->BeforePost.push_back([](TKxDataset &) { throw EValidation("Nama harus diisi"); });
    ds->edit();
    QVERIFY_THROWS_EXCEPTION(EValidation, ds->post());
    QVERIFY(ds->isEditing());
    // cancel drops the unposted edit, and the row shows the value posted before.
    ds->cancel();
    QCOMPARE(ds->text("nama"), QString("Ahmad F."));
}

void DatasetTest::refreshModes()
{
    auto ds = KxDB->OpenQuery("select * from peserta order by idpeserta");
    ds->setRecNo(2);   // Budi
    m_db->exec("insert into peserta (idpeserta, nama) values (5, 'Aaron')");
    m_db->exec("update peserta set nama='Budi S.' where idpeserta=3");
    // Mode 0 reads again and finds the former row by its key. Aaron (key 5) joins at the end of
    // the idpeserta order, giving five rows, and Budi's new name is read.
    KxDB->RefreshDataset(ds.get(), 0);
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(ds->value("idpeserta").toInt(), 3);   // same row by its key
    QCOMPARE(ds->text("nama"), QString("Budi S."));
    ds->setRecNo(3);   // Dewi, first column 4
    KxDB->RefreshDataset(ds.get(), 1);
    QCOMPARE(ds->value("idpeserta").toInt(), 4);
    KxDB->RefreshDataset(ds.get(), 2);
    // Mode 2 puts the cursor back on the first row.
    QCOMPARE(ds->recNo(), 0);
    // The current row deleted elsewhere: the place stays near.
    ds->setRecNo(4);
    m_db->exec("delete from peserta where idpeserta=5");
    KxDB->RefreshDataset(ds.get(), 0);
    // Position 4 held Aaron (key 5). Once he is deleted elsewhere four rows remain, and the cursor
    // lands on the last, position 3.
    QCOMPARE(ds->recNo(), 3);
}

void DatasetTest::namedParameters()
{
    // An empty SQL text gives a closed dataset. SQL and parameters are set before open().
    auto ds = KxDB->OpenQuery(QString());
    QVERIFY(!ds->isOpen());
    ds->setSQL("select nama from peserta where kota = :kota and nama <> ':bukan' and saldo > :min -- :komentar");
    // Only :kota and :min count as parameters. The name inside the quoted ':bukan' and the one
    // after "--" are not collected.
    QCOMPARE(ds->paramNames(), (QStringList{"kota", "min"}));
    // "KOTA" sets kota, so parameter names match without regard to case. The value with quotes is
    // sent as one literal that no city equals.
    ds->setParam("KOTA", "Bandung' OR '1'='1");
    ds->setParam("min", QVariant::fromValue(Decimal(0)));
    ds->open();
    QCOMPARE(ds->recordCount(), 0);   // the quote stays inside the literal
    ds->close();
    ds->setParam("kota", "bandung");
    ds->open();
    QCOMPARE(ds->recordCount(), 1);   // Ahmad; Dewi has a negative saldo
    QCOMPARE(ds->text("nama"), QString("Ahmad Fauzi"));
}

void DatasetTest::bookmarksSurviveSortAndFilter()
{
    auto ds = KxDB->OpenReadOnlyQuery("select * from peserta order by idpeserta");
    ds->setRecNo(3);   // Dewi
    // After sorting by nama, Dewi moves from position 3 to 2, yet the cursor stays on her row.
    const auto mark = ds->bookmark();
    ds->sortBy(1, true);
    QCOMPARE(ds->text("nama"), QString("Dewi Lestari"));
    ds->setFiltered(true);
    ds->setFilterKeyword("lestari");
    QCOMPARE(ds->text("nama"), QString("Dewi Lestari"));
    ds->setFilterKeyword("siti");
    // The "siti" filter hides Dewi, so her bookmark is not valid. An empty keyword shows her
    // again, and gotoBookmark returns to her.
    QVERIFY(!ds->bookmarkValid(mark));
    ds->setFilterKeyword("");
    QVERIFY(ds->gotoBookmark(mark));
    QCOMPARE(ds->text("nama"), QString("Dewi Lestari"));
}

JELAVA_TEST_GUILESS_MAIN(DatasetTest)
#include "tst_dataset.moc"
