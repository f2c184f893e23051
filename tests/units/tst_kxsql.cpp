/*
 * Checks the SQL text that TKxSQL builds, character for character, including its CRLF and tab
 * layout. It covers inserts in modes 0 to 3, inserts fed by a select, updates and deletes, and the
 * cases where it refuses to build anything. Each `_data` slot fills a QTest table, and its paired
 * slot fetches one row at a time, builds the text and compares it. The update and delete strings
 * are built while the table is filled, so the slot that fetches them only compares.
 */
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "TestMain.h"

class TKxSQLTest : public QObject
{
    Q_OBJECT
private slots:
    void insertText_data();
    void insertText();
    void insertSelectText();
    void updateAndDelete_data();
    void updateAndDelete();
    void deleteWithoutConditionIsRefused();
    void preconditions();
};

void TKxSQLTest::insertText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("quote");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("noUpdate");
    QTest::addColumn<QString>("expected");

    const QStringList notaFields{"id", "nomor", "prefix"};
    // Mode 0 gives a plain INSERT and mode 1 adds IGNORE. Mode 2 adds ON DUPLICATE KEY UPDATE
    // setting each column to its new value. Mode 3 adds the new value to the old one.
    QTest::newRow("plain") << 0 << false << notaFields << QList<QStringList>{{"1", "0", "'D'"}} << QStringList{}
                           << "INSERT INTO nota \r\n\t(id, nomor, prefix)\r\n VALUES \r\n\t(1, 0, 'D')";
    QTest::newRow("ignore") << 1 << false << notaFields << QList<QStringList>{{"1", "0", "'D'"}} << QStringList{}
                            << "INSERT IGNORE INTO nota \r\n\t(id, nomor, prefix)\r\n VALUES \r\n\t(1, 0, 'D')";
    // The noUpdate name "ID" still keeps column "id" out of the update part, so names match
    // without regard to case. Only prefix is left to update.
    QTest::newRow("upsert") << 2 << false << notaFields << QList<QStringList>{{"1", "0", "'D'"}}
                            << QStringList{"ID", "nomor"}
                            << "INSERT INTO nota \r\n\t(id, nomor, prefix)\r\n VALUES \r\n\t(1, 0, 'D')"
                               "\r\nON DUPLICATE KEY UPDATE \r\n\tprefix=VALUES(prefix)";
    QTest::newRow("additive") << 3 << false << QStringList{"id", "nomor", "saldo"}
                              << QList<QStringList>{{"1", "2", "3.5"}} << QStringList{"id", "nomor"}
                              << "INSERT INTO nota \r\n\t(id, nomor, saldo)\r\n VALUES \r\n\t(1, 2, 3.5)"
                                 "\r\nON DUPLICATE KEY UPDATE \r\n\tsaldo=saldo+VALUES(saldo)";
    // When noUpdate covers every column, the ON DUPLICATE KEY UPDATE clause is left out entirely
    // rather than emitted empty.
    QTest::newRow("every column excluded") << 2 << false << QStringList{"id"} << QList<QStringList>{{"1"}}
                                           << QStringList{"id"}
                                           << "INSERT INTO nota \r\n\t(id)\r\n VALUES \r\n\t(1)";
    // Each row is its own parenthesised group, and the groups are separated by ", " plus CRLF and
    // tab.
    QTest::newRow("three rows") << 0 << false << QStringList{"a", "b", "c"}
                                << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}
                                << QStringList{}
                                << "INSERT INTO nota \r\n\t(a, b, c)\r\n VALUES \r\n\t(1, 2, 3), \r\n\t(4, 5, 6), \r\n\t(7, 8, 9)";
    const QString x30(30, 'x');
    // After two 30-character values and their separators (64 characters), the third value starts a
    // new CRLF-tab line.
    QTest::newRow("long row breaks after 50") << 0 << false << QStringList{"a", "b", "c"}
                                              << QList<QStringList>{{x30, x30, x30}} << QStringList{}
                                              << "INSERT INTO nota \r\n\t(a, b, c)\r\n VALUES \r\n\t(" + x30 + ", " + x30
                                                     + ", \r\n\t" + x30 + ")";
    // The value "NULL" stays bare, but "Null " with its trailing space is quoted. A single quote
    // is doubled, and each backslash in C:\data\new is doubled in the output.
    QTest::newRow("quoted values") << 0 << true << QStringList{"a", "b", "c", "d"}
                                   << QList<QStringList>{{"O'Brien", "NULL", "Null ", "C:\\data\\new"}} << QStringList{}
                                   << "INSERT INTO nota \r\n\t(a, b, c, d)\r\n VALUES \r\n\t('O''Brien', NULL, 'Null ', 'C:\\\\data\\\\new')";
    // The update part breaks by the length of the mode-2 items.
    QTest::newRow("update part breaks") << 2 << false << QStringList{"kolomsatu", "kolomdua", "kolomtiga"}
                                        << QList<QStringList>{{"1", "2", "3"}} << QStringList{}
                                        << "INSERT INTO nota \r\n\t(kolomsatu, kolomdua, kolomtiga)\r\n VALUES \r\n\t(1, 2, 3)"
                                           "\r\nON DUPLICATE KEY UPDATE \r\n\tkolomsatu=VALUES(kolomsatu), kolomdua=VALUES(kolomdua), "
                                           "\r\n\tkolomtiga=VALUES(kolomtiga)";
}

void TKxSQLTest::insertText()
{
    QFETCH(int, mode);
    QFETCH(bool, quote);
    QFETCH(QStringList, fields);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, noUpdate);
    QFETCH(QString, expected);
    TKxSQL sql;
    sql.TableName = "nota";
    sql.InsertMode = mode;
    sql.QuoteValues = quote;
    sql.SetFields(fields);
    sql.SetNoUpdateFields(noUpdate);
    for (const QStringList &row : rows)
        sql.AddRow(row);
    // Every row's settings are applied to a fresh TKxSQL before InsertText is called, so no state
    // carries over from an earlier row.
    QCOMPARE(sql.InsertText(), expected);
}

void TKxSQLTest::insertSelectText()
{
    TKxSQL sql;
    sql.TableName = "t";
    sql.Fields = {"a", "b"};
    sql.SelectText = "SELECT a, b FROM s";
    // The select text is inserted as given and followed by CRLF, even when no update clause comes
    // after it.
    QCOMPARE(sql.InsertSelectText(), QString("INSERT INTO t \r\n\t(a, b)\r\nSELECT a, b FROM s\r\n"));
    sql.InsertMode = 2;
    // In the update part that follows a select, each column is prefixed with the table name, as in
    // t.a=VALUES(t.a).
    QCOMPARE(sql.InsertSelectText(),
             QString("INSERT INTO t \r\n\t(a, b)\r\nSELECT a, b FROM s\r\nON DUPLICATE KEY UPDATE \r\n\tt.a=VALUES(t.a), t.b=VALUES(t.b)"));
    sql.InsertMode = 3;
    sql.NoUpdateFields = {"a"};
    QCOMPARE(sql.InsertSelectText(),
             QString("INSERT INTO t \r\n\t(a, b)\r\nSELECT a, b FROM s\r\nON DUPLICATE KEY UPDATE \r\n\tt.b=t.b+VALUES(t.b)"));
}

void TKxSQLTest::updateAndDelete_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The argument order is table, SET fields, SET values, WHERE fields, WHERE values, quote flag.
    // WHERE terms are joined with AND.
    QTest::newRow("update") << TKxSQL::BuildUpdate("pendaftaran", {"batal"}, {"0"}, {"idpendaftaran", "batal"}, {"5", "1"}, false)
                            << "UPDATE pendaftaran SET \r\n\tbatal=0\r\nWHERE idpendaftaran=5 AND batal=1";
    // With quoting on, a lowercase "null" is left bare, and the WHERE value 3 is quoted as well.
    QTest::newRow("update quoted") << TKxSQL::BuildUpdate("karyawan", {"nama", "alamat"}, {"Siti 'Aisyah", "null"}, {"idkaryawan"}, {"3"}, true)
                                   << "UPDATE karyawan SET \r\n\tnama='Siti ''Aisyah', alamat=null\r\nWHERE idkaryawan='3'";
    // Empty WHERE lists drop the WHERE clause from an UPDATE, whereas BuildDelete throws in that
    // case.
    QTest::newRow("update without condition") << TKxSQL::BuildUpdate("nota", {"nomor"}, {"0"}, {}, {}, false)
                                              << "UPDATE nota SET \r\n\tnomor=0";
    const QString v60(60, 'v');
    QTest::newRow("update breaks") << TKxSQL::BuildUpdate("t", {"a", "b"}, {v60, "1"}, {"id"}, {"1"}, false)
                                   << "UPDATE t SET \r\n\ta=" + v60 + ", \r\n\tb=1\r\nWHERE id=1";
    // The delete text always ends with CRLF, a tab and a space, even when no tail is given.
    QTest::newRow("delete") << TKxSQL::BuildDelete("pembatalan", {"pembatalan.idpendaftaran"}, {"7"}, false)
                            << "DELETE FROM pembatalan \r\nWHERE pembatalan.idpendaftaran=7\r\n\t ";
    QTest::newRow("delete with tail") << TKxSQL::BuildDelete("t", {"a", "b"}, {"x", "y"}, true, "LIMIT 1")
                                      << "DELETE FROM t \r\nWHERE a='x' AND b='y'\r\n\t LIMIT 1";
    TKxSQL withTail;
    withTail.TableName = "t";
    withTail.Fields = {"a"};
    withTail.AddRow({"1"});
    withTail.WhereFields = {"id"};
    withTail.WhereValues = {"2"};
    withTail.Tail = "LIMIT 1";
    // Tail is appended on its own line after the WHERE clause.
    QTest::newRow("update with tail") << withTail.UpdateText() << "UPDATE t SET \r\n\ta=1\r\nWHERE id=2\r\nLIMIT 1";
}

void TKxSQLTest::updateAndDelete()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TKxSQLTest::deleteWithoutConditionIsRefused()
{
    // A DELETE without any condition is refused with EProgramError instead of returning text.
    QVERIFY_THROWS_EXCEPTION(EProgramError, TKxSQL::BuildDelete("peserta", {}, {}, false));
}

void TKxSQLTest::preconditions()
{
    TKxSQL sql;
    // A name made only of blanks counts as no table name, so no text is built.
    sql.TableName = "  ";
    sql.Fields = {"a"};
    sql.AddRow({"1"});
    QVERIFY(sql.InsertText().isEmpty());
    sql.TableName = "t";
    QVERIFY(!sql.InsertText().isEmpty());
    sql.ClearRows();
    // With the rows cleared there is nothing to insert, so the result is empty again.
    QVERIFY(sql.InsertText().isEmpty());
    sql.AddRow({"1", "2"});
    QVERIFY(sql.UpdateText().isEmpty());   // values and columns differ
    sql.Clear();
    // Clear resets the table name, the field list, quoting and the insert mode, not just the rows.
    QVERIFY(sql.TableName.isEmpty() && sql.Fields.isEmpty() && !sql.QuoteValues && sql.InsertMode == 0);
}

JELAVA_TEST_GUILESS_MAIN(TKxSQLTest)
#include "tst_kxsql.moc"
