// A database test without its server fails instead of passing; it skips
// only when JELAVA_TEST_SKIP_DATABASE=1 asks for that. Checked by running
// a database test program of this build without the server's variables.

#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

class HonestRunTest : public QObject
{
    Q_OBJECT
private slots:
    void withoutServer_data();
    void withoutServer();
};

void HonestRunTest::withoutServer_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("says");
    QTest::newRow("plain run") << "" << false << "No test server";
    QTest::newRow("skipping asked for") << "1" << true << "JELAVA_TEST_SKIP_DATABASE";
}

void HonestRunTest::withoutServer()
{
    QFETCH(QString, skip);
    QFETCH(bool, passes);
    QFETCH(QString, says);
    // The database test of this folder's program, run as ctest runs it.
    const QString program = QCoreApplication::applicationFilePath();
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"JELAVA_TEST_HOST", "JELAVA_TEST_PORT", "JELAVA_TEST_USER", "JELAVA_TEST_PASSWORD",
                             "JELAVA_TEST_SKIP_DATABASE"})
        env.remove(QString::fromLatin1(name));
    if (!skip.isEmpty())
        env.insert("JELAVA_TEST_SKIP_DATABASE", skip);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, {QStringLiteral("tst_kxdb")});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAll());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode() == 0, passes);
    QVERIFY2(output.contains(says), qPrintable(output));
}

JELAVA_TEST_GUILESS_MAIN(HonestRunTest)
#include "tst_honestrun.moc"
