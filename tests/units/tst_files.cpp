// The settings file and the backup archive, as bytes.

#include "units/Archive.h"
#include "units/IniFile.h"
#include "TestMain.h"

#include <QTemporaryDir>

class FilesTest : public QObject
{
    Q_OBJECT
private slots:
    void iniBytes();
    void iniKeepsOtherSections();
    void scramble();
    void archiveRoundTrip();
    void archiveLayout();
    void hostileArchives_data();
    void hostileArchives();

private:
    // Writes v as four little-endian bytes, byte i holding bits 8i to 8i+7; 18 gives 12 00 00 00
    // in hex.
    QByteArray int32(qint32 v)
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((quint32(v) >> (8 * i)) & 0xff);
        return b;
    }
    // Builds one archive member: name length, name, the stated size, then the zlib stream; a size
    // of -1 states the true content length, and any other value lets a test state a wrong one.
    QByteArray member(const QByteArray &name, const QByteArray &content, qint32 size = -1)
    {
        return int32(qint32(name.size())) + name + int32(size < 0 ? qint32(content.size()) : size)
            + qCompress(content).mid(4);   // qCompress prefixes its own length
    }
};

void FilesTest::iniBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.ini");
    IniFile ini(path);
    ini.setText("database", "server", "127.0.0.1");
    ini.setText("database", "username", "root");
    // setValue stores the password as raw bytes, which appear as such in the expected file.
    ini.setValue("database", "password", ScrambleBytes("abc"));
    ini.setText("database", "databasename", "vq_travel");
    ini.setText("database", "port", "9393");
    QVERIFY(ini.save());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes fix the whole format: CRLF endings and keys in the order they were set.
    QCOMPARE(f.readAll(), QByteArray("[database]\r\nserver=127.0.0.1\r\nusername=root\r\npassword=\x9e\x9d\x9c\r\n"
                                     "databasename=vq_travel\r\nport=9393\r\n"));
    // The saved file must give neither read nor write rights to group or others.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    IniFile back(path);
    QVERIFY(back.load());
    // Section and key are looked up whatever their case.
    QCOMPARE(ScrambleBytes(back.value("DATABASE", "Password")), QByteArray("abc"));
    QCOMPARE(back.text("database", "port"), QString("9393"));
    // A key that is missing returns the third argument.
    QCOMPARE(back.text("database", "missing", "x"), QString("x"));
}

void FilesTest::iniKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[backup]\ndirectory=D:\\backup\n[database]\nserver=old\nextra=keep me\n");
    f.close();
    IniFile ini(path);
    QVERIFY(ini.load());
    ini.setText("database", "server", "new");
    ini.setText("databaseakuntansi", "port", "9350");
    QVERIFY(ini.save());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Sections and keys loaded from the file stay, LF endings become CRLF, a blank line separates
    // sections, and a new section goes at the end.
    QCOMPARE(f.readAll(), QByteArray("[backup]\r\ndirectory=D:\\backup\r\n\r\n[database]\r\nserver=new\r\nextra=keep me\r\n"
                                     "\r\n[databaseakuntansi]\r\nport=9350\r\n"));
}

void FilesTest::scramble()
{
    const QByteArray password = "p@ss w0rd'\\";
    // Scrambling twice gives the input back, for bytes and for text alike.
    QCOMPARE(ScrambleBytes(ScrambleBytes(password)), password);
    // A fixed output for one byte pins the mapping, so any change to it fails here.
    QCOMPARE(ScrambleBytes("A"), QByteArray("\xbe"));
    QCOMPARE(ScrambleText(ScrambleText("tulip")), QString("tulip"));
}

void FilesTest::archiveRoundTrip()
{
    QTemporaryDir dir;
    QByteArray big;
    // 300000 near-identical lines; the archive must come out under a quarter of their size.
    for (int i = 0; i < 300000; ++i)
        big += "INSERT INTO t VALUES (" + QByteArray::number(i) + ");\n";
    QFile a(dir.filePath("backupdatabase.sql"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write(big);
    a.close();
    // An empty member must also survive the round trip.
    QFile b(dir.filePath("kosong.txt"));
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    const QString archive = dir.filePath("x.vqb");
    QVERIFY(PackFiles({a.fileName(), b.fileName()}, archive));
    QVERIFY(QFileInfo(archive).size() < big.size() / 4);
    QDir().mkpath(dir.filePath("out"));
    const ArchiveResult r = UnpackFiles(archive, dir.filePath("out"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.members.size(), 2);
    QFile out(dir.filePath("out/backupdatabase.sql"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), big);
    QVERIFY(QFileInfo(dir.filePath("out/kosong.txt")).exists());
    // Packing no files still reports ok but writes no archive.
    QVERIFY(PackFiles({}, dir.filePath("none.vqb")).ok);
    QVERIFY(!QFileInfo::exists(dir.filePath("none.vqb")));
}

void FilesTest::archiveLayout()
{
    QTemporaryDir dir;
    QFile a(dir.filePath("backupdatabase.sql"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write("select 1;");
    a.close();
    QVERIFY(PackFiles({a.fileName()}, dir.filePath("x.vqb")));
    QFile x(dir.filePath("x.vqb"));
    QVERIFY(x.open(QIODevice::ReadOnly));
    const QByteArray bytes = x.readAll();
    // Count 1, name length 18, the 18-byte name at offset 8, size 9 at 8+18=26, and the stream at
    // 26+4=30.
    QCOMPARE(bytes.left(4), int32(1));
    QCOMPARE(bytes.mid(4, 4), int32(18));
    QCOMPARE(bytes.mid(8, 18), QByteArray("backupdatabase.sql"));
    QCOMPARE(bytes.mid(26, 4), int32(9));
    // The rest is one zlib stream (qUncompress wants a big-endian length first).
    QCOMPARE(qUncompress(QByteArray::fromHex("00000009") + bytes.mid(30)), QByteArray("select 1;"));
}

void FilesTest::hostileArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("expectedError");
    const QByteArray content = "select 1;";
    const QByteArray good = int32(1) + member("backupdatabase.sql", content);
    // Each row is a damaged archive and a fragment its error message must contain.
    QTest::newRow("parent folder") << int32(1) + member("../evil.sql", content) << "tidak aman";
    QTest::newRow("absolute path") << int32(1) + member("/tmp/evil.sql", content) << "tidak aman";
    QTest::newRow("windows path") << int32(1) + member("C:\\evil.sql", content) << "tidak aman";
    QTest::newRow("huge count") << int32(2000000000) + member("a.sql", content) << "jumlah file";
    QTest::newRow("negative count") << int32(-1) << "jumlah file";
    QTest::newRow("name too long") << int32(1) + int32(100000) << "panjang nama";
    // The stated size (1000 or 3) disagrees with the 9 bytes the stream really holds.
    QTest::newRow("size larger than stream") << int32(1) + member("a.sql", content, 1000) << "ukuran";
    QTest::newRow("size smaller than stream") << int32(1) + member("a.sql", content, 3) << "lebih besar";
    // Cutting 3 bytes from a good archive leaves its stream incomplete.
    QTest::newRow("truncated stream") << good.left(good.size() - 3) << "terpotong";
    QTest::newRow("missing member") << int32(2) + member("a.sql", content) << "terpotong";
    QTest::newRow("trailing garbage") << good + "xyz" << "sisa";
    QTest::newRow("empty file") << QByteArray() << "kosong";
    // Twenty filler bytes where a zlib stream should be.
    QTest::newRow("corrupt stream") << int32(1) + int32(5) + "a.sql" + int32(9) + QByteArray(20, '\x55') << "rusak";
}

void FilesTest::hostileArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, expectedError);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.vqb");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();
    QDir().mkpath(dir.filePath("out"));
    const ArchiveResult r = UnpackFiles(path, dir.filePath("out"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(expectedError), qPrintable(r.error));
    // Nothing is left behind: no partial file, nothing outside the folder.
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // evil.sql is where ../evil.sql would land if the name were honoured.
    QVERIFY(!QFileInfo::exists(dir.filePath("evil.sql")));
}

JELAVA_TEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
