// A duplicate is told apart by the key the server names, not by the
// wording of its message: only a duplicate primary key is tried again with
// the next number.

#include "units/MasterKeys.h"
#include "TestMain.h"

class MasterKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void duplicateKey_data();
    void duplicateKey();
};

void MasterKeysTest::duplicateKey_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("primary");
    QTest::newRow("MariaDB") << 1062 << "Duplicate entry '5' for key 'PRIMARY'" << "PRIMARY" << true;
    QTest::newRow("MySQL 8 names the table") << 1062 << "Duplicate entry '5' for key 'hotel.PRIMARY'" << "PRIMARY" << true;
    QTest::newRow("server in another language") << 1062 << "Doppelter Eintrag '5' für Schlüssel 'PRIMARY'" << "PRIMARY" << true;
    QTest::newRow("a name, not the key") << 1062 << "Duplicate entry 'Bandung' for key 'nama'" << "nama" << false;
    QTest::newRow("the word in the value") << 1062 << "Duplicate entry 'PRIMARY' for key 'nama'" << "nama" << false;
    QTest::newRow("another error") << 1451 << "Cannot delete or update a parent row 'PRIMARY'" << "" << false;
}

void MasterKeysTest::duplicateKey()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, key);
    QFETCH(bool, primary);
    const EDatabaseError error(code, message);
    QCOMPARE(DuplicateKeyName(error), key);
    QCOMPARE(IsDuplicatePrimaryKey(error), primary);
}

JELAVA_TEST_GUILESS_MAIN(MasterKeysTest)
#include "tst_masterkeys.moc"
