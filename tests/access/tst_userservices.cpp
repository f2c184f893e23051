// The services behind the user, level and employee screens, on the full
// schema: passwords stored as hashes, rights after a level change, the
// rules that protect the logged-in user, the level sets, and the employee
// picture pipeline.

#include "AccessFixture.h"
#include "Refusal.h"
#include "access/KaryawanService.h"
#include "access/LevelExtraRights.h"
#include "access/LoginService.h"
#include "access/UserLevelService.h"
#include "access/UserService.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Password the fixture gives the cashier account; the tests log in with it as "kasir" and, after a
// rename, as "kasir2".
const QString KasirPassword = AccessFixture::KasirPassword;

// Starts from an all-zero TRights and sets only the listed indexes, so every other right stays 0.
// For example, rightsWith({{0, 17}, {3, 31}}) gives r[0]=17 and r[3]=31. If an index is listed
// twice, the later pair wins because the loop assigns in order.
TRights rightsWith(std::initializer_list<std::pair<int, quint8>> bytes)
{
    TRights r{};
    for (auto [index, bits] : bytes)
        r[std::size_t(index)] = bits;
    return r;
}

// A picture whose JPEG does not shrink much: random colours.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed makes the same pixels, and so the same encoded size, on every run.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rng.generate() | 0xff000000u);
    return image;
}

} // namespace

// Registers TRights with Qt's type system so levelSets_data can use it as a QTest data column.
Q_DECLARE_METATYPE(TRights)

class UserServicesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newUserPassword_data();
    void newUserPassword();
    void editKeepsOrChangesPassword_data();
    void editKeepsOrChangesPassword();
    void rightsFollowLevelChange();
    void ownLevelCannotChange();
    void cannotDeleteSelf();
    void userInputChecked_data();
    void userInputChecked();

    void levelSets_data();
    void levelSets();
    void lockedLevels();
    void levelInUseOrDuplicate();

    void pictureFromFile_data();
    void pictureFromFile();
    void transparentPictureOnWhite();
    void unreadablePictureFile();
    void employeeWithPictures();
    void employeeInputChecked_data();
    void employeeInputChecked();
    void employeeDelete();

private:
    // Creates the test schema once per class and resets its rows before each test function.
    AccessFixture m_fixture;
    // The administrator's record from the login in init. It is passed to the services as the
    // acting user wherever a test does not act as the cashier.
    TUser m_admin;
};

void UserServicesTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    // The schema is created once here and dropped in cleanupTestCase.
    m_fixture.create("userservices");
}

void UserServicesTest::cleanupTestCase()
{
    m_fixture.drop();
}

void UserServicesTest::init()
{
    // Resetting before every test function lets each test rely on the fixture's fixed rows: two
    // users, three levels and two employees.
    m_fixture.reset();
    ActAsAdministrator();
    // The administrator's password is empty.
    m_admin = LoginAs("admin", "");
    // The services check the acting user's rights: the administrator's.
    ActAsAdministrator();
}

void UserServicesTest::cleanup()
{
    CurrentUser.clear();
    // Replaces the shared throttle with a default-constructed one, so state left by this test's
    // logins does not reach the next test.
    DefaultLoginThrottle() = LoginThrottle();
}

// ---------------------------------------------------------------- users

void UserServicesTest::newUserPassword_data()
{
    QTest::addColumn<QString>("password");
    // Each row must survive the whole round trip of hashing, storing and logging in, including
    // text that would break naive SQL quoting.
    QTest::newRow("empty") << "";
    QTest::newRow("quote and backslash") << "a'b\\c\"";
    QTest::newRow("injection") << "') or 1=1 -- ";
    QTest::newRow("non-latin") << "kata-sandi-ä-ß-日本";
}

void UserServicesTest::newUserPassword()
{
    QFETCH(QString, password);
    UserInput in;
    in.uname = "baru";
    in.nama = "Pengguna Baru";
    in.levelId = 3;
    in.employeeId = 2;
    in.password = password;
    const int id = SaveUser(*KxDB->FDBCon, in, m_admin);
    // The fixture already has users 1 and 2, so a new row gets a larger id.
    QVERIFY(id > 2);
    const QString stored = QueryText(QStringLiteral("select pwd from `user` where iduser=%1").arg(id));
    // The stored value is an argon2id hash string rather than the password itself.
    QVERIFY(stored.startsWith("$argon2id$"));
    // The containment check is skipped for the empty password because every string contains the
    // empty string.
    if (!password.isEmpty())
        QVERIFY(!stored.contains(password));
    const LoginOutcome outcome = Login(*KxDB->FDBCon, "baru", password);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.user.levelId, 3);
    // Employee 2 of the fixture is the one named Budi.
    QCOMPARE(outcome.user.employeeName, QString("Budi"));
    // A near-miss password must fail, so the hash is really being compared.
    QVERIFY(!Login(*KxDB->FDBCon, "baru", password + "x").ok);
    // The administrator's own data did not move.
    QCOMPARE(m_admin.displayName, QString("Administrator"));
}

void UserServicesTest::editKeepsOrChangesPassword_data()
{
    // "own" picks whether the cashier edits his own row or the administrator edits it; "change"
    // picks whether the password box is ticked.
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("change");
    QTest::newRow("own row, kept") << true << false;
    QTest::newRow("own row, changed") << true << true;
    QTest::newRow("other row, kept") << false << false;
    QTest::newRow("other row, changed") << false << true;
}

void UserServicesTest::editKeepsOrChangesPassword()
{
    QFETCH(bool, own);
    QFETCH(bool, change);
    TUser kasir = LoginAs("kasir", KasirPassword);
    // A reference, so the test sees any update SaveUser makes to the acting user's record; before
    // keeps a copy to compare against.
    TUser &current = own ? kasir : m_admin;
    const TUser before = current;
    UserInput in;
    in.id = 2;
    in.uname = "kasir2";
    in.nama = "Siti Aminah";
    in.levelId = 2;
    in.employeeId = 1;
    in.changePassword = change;
    // A password is supplied even when changePassword is false, to prove it is ignored in that
    // case.
    in.password = change ? QStringLiteral("baru") : QStringLiteral("ignored unless ticked");
    QCOMPARE(SaveUser(*KxDB->FDBCon, in, current), 2);

    const QString expected = change ? QStringLiteral("baru") : KasirPassword;
    QVERIFY(Login(*KxDB->FDBCon, "kasir2", expected).ok);
    // When the box is not ticked, the supplied text must not have become the password.
    if (!change)
        QVERIFY(!Login(*KxDB->FDBCon, "kasir2", in.password).ok);
    if (own) {
        // The logged-in user follows his own row at once.
        QCOMPARE(current.userName, QString("kasir2"));
        QCOMPARE(current.displayName, QString("Siti Aminah"));
        // The in-memory record holds the plain password, and it matches whichever password the
        // database now accepts.
        QCOMPARE(current.password, expected);
        // Rights stay the same because the level stays 2.
        QCOMPARE(current.rights, before.rights);
    } else {
        QCOMPARE(current.userName, before.userName);
        QCOMPARE(current.password, before.password);
    }
}

void UserServicesTest::rightsFollowLevelChange()
{
    TUser kasir = LoginAs("kasir", KasirPassword);
    // Under level 2 the cashier has 31 at index 8 and 17 at index 3.
    QCOMPARE(int(kasir.rights[8]), 31);
    QCOMPARE(int(kasir.rights[3]), 17);

    // The administrator moves the cashier to "Tamu".
    UserInput in;
    in.id = 2;
    in.uname = "kasir";
    in.nama = "Siti";
    in.levelId = 3;
    in.employeeId = 1;
    // Moving the cashier to level 3 is done by the administrator, because the cashier may not
    // change his own level.
    SaveUser(*KxDB->FDBCon, in, m_admin);
    const TUser moved = LoginAs("kasir", KasirPassword);
    QCOMPARE(moved.levelId, 3);
    QCOMPARE(int(moved.rights[8]), 0);
    QCOMPARE(int(moved.rights[0]), 17);
    QVERIFY(!HasRight(moved.rights, 8, rmView));
    // The session that was already open keeps its rights until it logs in again.
    QCOMPARE(int(kasir.rights[8]), 31);

    // Then the level itself grants more.
    UserLevelInput level;
    level.id = 3;
    level.nama = "Tamu";
    // Index 8 is given rmView alone.
    level.rights = rightsWith({{0, 17}, {3, 31}, {8, rmView}});
    SaveUserLevel(*KxDB->FDBCon, level, m_admin);
    const TUser widened = LoginAs("kasir", KasirPassword);
    QCOMPARE(int(widened.rights[3]), 31);
    QVERIFY(HasRight(widened.rights, 3, rmDelete));
    // The saved level reads back 17 at index 8 rather than the bare rmView bit, the same value as
    // the "view and print" row in levelSets_data. That value still lacks rmInsert.
    QCOMPARE(int(widened.rights[8]), 17);
    QVERIFY(!HasRight(widened.rights, 8, rmInsert));
}

void UserServicesTest::ownLevelCannotChange()
{
    TUser kasir = LoginAs("kasir", KasirPassword);
    UserInput in;
    in.id = 2;
    in.uname = "kasir";
    in.nama = "Siti";
    in.levelId = 1;
    in.employeeId = 1;
    // The cashier tries to raise himself to level 1.
    QCOMPARE(RefusalOf([&] { SaveUser(*KxDB->FDBCon, in, kasir); }), QString("Level akses sendiri tidak bisa diubah"));
    // QueryCount returns the first column as a number, so here it reads the level id (still 2)
    // rather than counting rows.
    QCOMPARE(QueryCount("select iduserlevel from `user` where iduser=2"), 2);
    // The refusal also leaves the caller's in-memory record untouched.
    QCOMPARE(kasir.levelId, 2);
    // The administrator may change it.
    SaveUser(*KxDB->FDBCon, in, m_admin);
    QCOMPARE(QueryCount("select iduserlevel from `user` where iduser=2"), 1);
}

void UserServicesTest::cannotDeleteSelf()
{
    const TUser kasir = LoginAs("kasir", KasirPassword);
    // The refusal depends on the row belonging to the acting user, not on that user's rights: the
    // administrator is refused for row 1 just as the cashier is for row 2.
    QCOMPARE(RefusalOf([&] { DeleteUser(*KxDB->FDBCon, 2, kasir); }),
             QString("User sedang aktif jadi tidak bisa dihapus"));
    QCOMPARE(RefusalOf([&] { DeleteUser(*KxDB->FDBCon, 1, m_admin); }),
             QString("User sedang aktif jadi tidak bisa dihapus"));
    // Both refused deletes left the two users in place.
    QCOMPARE(QueryCount("select count(*) from `user`"), 2);
    DeleteUser(*KxDB->FDBCon, 2, m_admin);
    QCOMPARE(QueryCount("select count(*) from `user`"), 1);
}

void UserServicesTest::userInputChecked_data()
{
    QTest::addColumn<QString>("uname");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QVariant>("employee");
    QTest::addColumn<QString>("message");
    // A whitespace-only username counts as empty.
    QTest::newRow("no name") << "  " << "x" << QVariant(3) << QVariant() << "Username harus diisi";
    // Twenty-one characters, one over the limit of 20.
    QTest::newRow("long name") << QString(21, 'u') << "x" << QVariant(3) << QVariant() << "Username terlalu panjang: paling banyak 20 huruf";
    // A null QVariant stands for no level chosen.
    QTest::newRow("no level") << "u" << "x" << QVariant() << QVariant() << "Level Akses harus diisi";
    // Employee 99 does not exist in the fixture.
    QTest::newRow("employee gone") << "u" << "x" << QVariant(3) << QVariant(99) << "Karyawan yang dipilih tidak ditemukan lagi";
}

void UserServicesTest::userInputChecked()
{
    QFETCH(QString, uname);
    QFETCH(QString, nama);
    QFETCH(QVariant, level);
    QFETCH(QVariant, employee);
    QFETCH(QString, message);
    UserInput in;
    in.uname = uname;
    in.nama = nama;
    in.levelId = level;
    in.employeeId = employee;
    QCOMPARE(RefusalOf([&] { SaveUser(*KxDB->FDBCon, in, m_admin); }), message);
    // Every refusal comes before any row is written, so the user count stays 2.
    QCOMPARE(QueryCount("select count(*) from `user`"), 2);
}

// ---------------------------------------------------------------- levels

void UserServicesTest::levelSets_data()
{
    QTest::addColumn<TRights>("rights");
    QTest::addColumn<QString>("hanyabaca");
    QTest::addColumn<QString>("kewenangan");
    // In each row a right at index i is named hNN, with NN = i + 1 padded to two digits: index 0
    // gives h01 and index 39 gives h40.
    QTest::newRow("nothing") << TRights{} << "" << "";
    // In these rows, 17 or rmPrint alone appears only in hanyabaca, while rmInsert, rmDelete or 31
    // appear in both sets.
    QTest::newRow("view and print") << rightsWith({{0, 17}}) << "h01" << "";
    QTest::newRow("only add/edit/delete gives both") << rightsWith({{3, rmInsert}}) << "h04" << "h04";
    QTest::newRow("print alone is the view bundle") << rightsWith({{14, rmPrint}}) << "h15" << "";
    // Indexes 64 and 65 lie past h64, the last set member, so they do not show in the set texts.
    // They are checked through the level's extra columns in levelSets.
    QTest::newRow("last member and the two past it") << rightsWith({{63, 31}, {64, 31}, {65, 17}}) << "h64" << "h64";
    // The input order is 39, 2, 12, but the set texts come out sorted.
    QTest::newRow("mixed, in order") << rightsWith({{39, 31}, {2, 17}, {12, rmDelete}}) << "h03,h13,h40" << "h13,h40";
}

void UserServicesTest::levelSets()
{
    QFETCH(TRights, rights);
    QFETCH(QString, hanyabaca);
    QFETCH(QString, kewenangan);
    UserLevelInput in;
    // The quote in the name checks that it is stored literally.
    in.nama = "Uji 'level'";
    in.rights = rights;
    const int id = SaveUserLevel(*KxDB->FDBCon, in, m_admin);
    QCOMPARE(QueryText(QStringLiteral("select hanyabaca from userlevel where iduserlevel=%1").arg(id)), hanyabaca);
    QCOMPARE(QueryText(QStringLiteral("select kewenangan from userlevel where iduserlevel=%1").arg(id)), kewenangan);
    QCOMPARE(QueryText(QStringLiteral("select nama from userlevel where iduserlevel=%1").arg(id)), QString("Uji 'level'"));
    // Read back the way the login reads it.
    const TRights back = RightsFromSetTexts(
        QueryText(QStringLiteral("select hanyabaca+0 from userlevel where iduserlevel=%1").arg(id)),
        QueryText(QStringLiteral("select kewenangan+0 from userlevel where iduserlevel=%1").arg(id)));
    // The indexes past the sets come from the level's own rows.
    const auto extra = KxDB->OpenReadOnlyQuery(QStringLiteral("select 0%1").arg(LevelExtraRightsColumns(QString::number(id))));
    TRights stored = back;
    AddLevelExtraRights(stored, extra->textAt(0, 1), extra->textAt(0, 2));
    // The stored rights must equal the bundled form of the input, not the raw input: for example,
    // rmPrint alone at 14 must come back as the view bundle.
    QCOMPARE(stored, LevelBundles(rights));
}

void UserServicesTest::lockedLevels()
{
    const TUser kasir = LoginAs("kasir", KasirPassword);
    UserLevelInput in;
    in.id = 1;
    in.nama = "Administrator";
    // Level 1 is refused even to the administrator.
    QCOMPARE(RefusalOf([&] { SaveUserLevel(*KxDB->FDBCon, in, m_admin); }), QString("Level akses ini tidak bisa diubah"));
    in.id = 2;
    in.nama = "Kasir";
    // Level 2 is the cashier's own level, so the cashier is refused, while the administrator may
    // save it later on.
    QCOMPARE(RefusalOf([&] { SaveUserLevel(*KxDB->FDBCon, in, kasir); }), QString("Level akses ini tidak bisa diubah"));
    QCOMPARE(RefusalOf([&] { DeleteUserLevel(*KxDB->FDBCon, 1, kasir); }), QString("Level akses ini tidak bisa dihapus"));
    QCOMPARE(RefusalOf([&] { DeleteUserLevel(*KxDB->FDBCon, 2, kasir); }), QString("Level akses ini tidak bisa dihapus"));
    // Level 1 counts as locked for any user, even an empty one. A null id, meaning a new level, is
    // not locked.
    QVERIFY(LevelLocked(1, TUser()));
    QVERIFY(!LevelLocked(QVariant(), kasir));
    // The administrator's sets are still full.
    QCOMPARE(QueryText("select kewenangan+0 from userlevel where iduserlevel=1"), QString("-1"));
    QCOMPARE(QueryText("select hanyabaca from userlevel where iduserlevel=2"), QString("h04,h09"));
    // The administrator edits the cashier's level.
    SaveUserLevel(*KxDB->FDBCon, in, m_admin);
    QCOMPARE(QueryText("select hanyabaca from userlevel where iduserlevel=2"), QString());
}

void UserServicesTest::levelInUseOrDuplicate()
{
    try {
        DeleteUserLevel(*KxDB->FDBCon, 2, m_admin);
        QFAIL("a level with users was deleted");
    } catch (const EDatabaseError &e) {
        // 1451 is MySQL's error for deleting a row still referenced by a foreign key; level 2 is
        // used by the cashier.
        QCOMPARE(e.code(), 1451);
    }
    UserLevelInput in;
    in.nama = "KASIR";   // names compare without letter case
    try {
        SaveUserLevel(*KxDB->FDBCon, in, m_admin);
        QFAIL("a duplicate level was saved");
    } catch (const EDatabaseError &e) {
        // 1062 is MySQL's duplicate-entry error. The level name is unique and compares without
        // letter case.
        QCOMPARE(e.code(), 1062);
    }
    // No user has level 3 after the reset, so it can be deleted, leaving 2 of the fixture's 3
    // levels.
    DeleteUserLevel(*KxDB->FDBCon, 3, m_admin);
    QCOMPARE(QueryCount("select count(*) from userlevel"), 2);
}

// ---------------------------------------------------------------- pictures

void UserServicesTest::pictureFromFile_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("noisy");
    QTest::addColumn<QSize>("stored");
    // In each row the stored size is the source scaled to fit 400×400 with its aspect ratio kept.
    // For example, 2000×1000 becomes 400×200 and 1000×4000 becomes 100×400. A picture already
    // inside the box keeps its size.
    QTest::newRow("wide jpeg") << QSize(2000, 1000) << "jpg" << false << QSize(400, 200);
    QTest::newRow("tall png") << QSize(1000, 4000) << "png" << false << QSize(100, 400);
    QTest::newRow("small stays") << QSize(300, 250) << "jpg" << false << QSize(300, 250);
    // Random noise compresses poorly, which checks that the result still stays under the byte
    // limit.
    QTest::newRow("noise still fits") << QSize(1600, 1600) << "png" << true << QSize(400, 400);
}

void UserServicesTest::pictureFromFile()
{
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(bool, noisy);
    QFETCH(QSize, stored);
    QTemporaryDir dir;
    QImage source = noisy ? noise(size.width(), size.height()) : QImage(size, QImage::Format_RGB32);
    // The plain pictures are two solid colours.
    if (!noisy) {
        source.fill(QColor(30, 90, 160));
        QPainter p(&source);
        p.fillRect(QRect(QPoint(0, 0), size / 2), Qt::yellow);
    }
    const QString path = dir.filePath("foto." + format);
    QVERIFY(source.save(path));
    const QByteArray jpeg = EmployeePictureFromFile(path);
    // Whatever the source format, the result starts with the JPEG start-of-image marker.
    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
    QVERIFY(jpeg.size() <= EmployeePictureMaxBytes);
    const QImage back = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(back.size(), stored);
}

void UserServicesTest::transparentPictureOnWhite()
{
    QImage signature(200, 100, QImage::Format_ARGB32);
    signature.fill(Qt::transparent);
    QPainter p(&signature);
    p.fillRect(QRect(90, 0, 20, 100), Qt::black);
    // Painting is ended before the image is converted.
    p.end();
    const QImage back = QImage::fromData(EmployeePictureFromImage(signature), "JPEG");
    // Transparent pixels must come out white, while the opaque black bar stays dark.
    QVERIFY(qGray(back.pixel(10, 50)) > 240);    // background white, not black
    QVERIFY(qGray(back.pixel(100, 50)) < 30);
}

void UserServicesTest::unreadablePictureFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bukan-gambar.jpg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ini bukan gambar");
    file.close();
    // The file exists but holds text. The message names only the file, not its folder.
    QCOMPARE(RefusalOf([&] { EmployeePictureFromFile(path); }),
             QString("File bukan-gambar.jpg bukan gambar yang bisa dibaca"));
    // A missing file gets a different message from an unreadable one.
    QCOMPARE(RefusalOf([&] { EmployeePictureFromFile(dir.filePath("hilang.jpg")); }),
             QString("File hilang.jpg tidak bisa dibuka"));
}

void UserServicesTest::employeeWithPictures()
{
    QImage photo(2000, 1000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    KaryawanInput in;
    // The quote, backslash and newline check that text fields are stored and read back literally.
    in.kode = "K'03";
    in.nama = "Ahmad \\ Fauzi";
    in.alamat = "Jl. Merdeka 1\nBandung";
    in.tgllahir = QDate(1990, 5, 17);
    in.jnskelamin = "Laki-laki";
    in.goldarah = "AB";
    in.img = EmployeePictureFromImage(photo);
    const int id = SaveKaryawan(*KxDB->FDBCon, in);
    EmployeePictures stored = ReadEmployeePictures(*KxDB->FDBCon, id);
    // img is optional; here it is set, so the stored bytes must equal exactly what was sent.
    QCOMPARE(stored.img, *in.img);
    QCOMPARE(QImage::fromData(stored.img).size(), QSize(400, 200));
    QVERIFY(stored.ttd.isEmpty());
    // statusnikah was never set, so the column is null and ifnull shows '-'.
    QCOMPARE(QueryText(QStringLiteral("select ifnull(statusnikah, '-') from karyawan where idkaryawan=%1").arg(id)), QString("-"));
    QCOMPARE(QueryText(QStringLiteral("select alamat from karyawan where idkaryawan=%1").arg(id)), in.alamat);
    QCOMPARE(QueryText(QStringLiteral("select tgllahir from karyawan where idkaryawan=%1").arg(id)), QString("1990-05-17"));

    // An edit without pictures keeps them; an empty picture removes one.
    in.id = id;
    // An unset img leaves the stored photo alone, while the set ttd stores a signature.
    in.img.reset();
    in.ttd = EmployeePictureFromImage(photo.scaled(300, 100));
    // A cleared blood type is stored as null, not as an empty string.
    in.goldarah.clear();
    SaveKaryawan(*KxDB->FDBCon, in);
    stored = ReadEmployeePictures(*KxDB->FDBCon, id);
    QCOMPARE(QImage::fromData(stored.img).size(), QSize(400, 200));
    QCOMPARE(QImage::fromData(stored.ttd).size(), QSize(300, 100));
    QCOMPARE(QueryCount(QStringLiteral("select goldarah is null from karyawan where idkaryawan=%1").arg(id)), 1);
    // An empty byte array removes the photo, so the column becomes null.
    StoreEmployeePicture(*KxDB->FDBCon, id, EmployeePicture::Photo, QByteArray());
    QCOMPARE(QueryCount(QStringLiteral("select img is null from karyawan where idkaryawan=%1").arg(id)), 1);

    // Bytes over the limit never reach the table.
    in.img = QByteArray(EmployeePictureMaxBytes + 1, 'x');
    // SaveKaryawan's message speaks of "Foto", while StoreEmployeePicture's for the signature
    // speaks of "Gambar".
    QCOMPARE(RefusalOf([&] { SaveKaryawan(*KxDB->FDBCon, in); }), QString("Foto lebih besar dari 60 KB"));
    QCOMPARE(RefusalOf([&] { StoreEmployeePicture(*KxDB->FDBCon, id, EmployeePicture::Signature, *in.img); }),
             QString("Gambar lebih besar dari 60 KB"));
    // The refused store left the earlier signature in place.
    QCOMPARE(ReadEmployeePictures(*KxDB->FDBCon, id).ttd, stored.ttd);
}

void UserServicesTest::employeeInputChecked_data()
{
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("alamat");
    QTest::addColumn<QString>("message");
    // A single space counts as an empty code.
    QTest::newRow("no code") << " " << "Nama" << "" << "Kode karyawan harus diisi";
    QTest::newRow("no name") << "K9" << "  " << "" << "Nama karyawan harus diisi";
    // 151 characters, one over the limit of 150.
    QTest::newRow("long address") << "K9" << "Nama" << QString(151, 'a') << "Alamat terlalu panjang: paling banyak 150 huruf";
    // An empty message marks the code that collides with an existing employee. That case is
    // expected as an EDatabaseError from the database, not as a refusal.
    QTest::newRow("code taken") << "k01" << "Nama" << "" << "";
}

void UserServicesTest::employeeInputChecked()
{
    QFETCH(QString, kode);
    QFETCH(QString, nama);
    QFETCH(QString, alamat);
    QFETCH(QString, message);
    KaryawanInput in;
    in.kode = kode;
    in.nama = nama;
    in.alamat = alamat;
    if (message.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, SaveKaryawan(*KxDB->FDBCon, in));
    } else {
        QCOMPARE(RefusalOf([&] { SaveKaryawan(*KxDB->FDBCon, in); }), message);
    }
    // Nothing was inserted, so the fixture's two employees remain.
    QCOMPARE(QueryCount("select count(*) from karyawan"), 2);
}

void UserServicesTest::employeeDelete()
{
    // Siti is the cashier's employee: the login would be left naming nobody.
    QCOMPARE(RefusalOf([&] { DeleteKaryawan(*KxDB->FDBCon, 1); }),
             QString("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
    // After the reset, no user names employee 2, so the delete goes through.
    DeleteKaryawan(*KxDB->FDBCon, 2);
    QCOMPARE(QueryCount("select count(*) from karyawan"), 1);
}

// The test class is declared in this .cpp file, so its moc output is included below.
JELAVA_TEST_MAIN(UserServicesTest)
#include "tst_userservices.moc"
