// The pilgrim import against the register: new pilgrims, stored ones
// matched by NIK (their empty fields filled, or skipped), rows refused on
// their cells (NIK, dates, sex, name, the same NIK twice, passports, hidden
// and merged rows) while the others go in; names kept as typed; all or
// nothing; the registration step as the registration form makes it
// (package price and facilities, numbers in the sheet's order, a pilgrim
// registered for the month refused with the form's message, the passport
// linked, a partner's per-package registrations on the booking); a row the
// server refuses while saving rolled back alone; the mapping remembered per
// partner; the right of the import.

#include "ImportFixture.h"
#include "TestMain.h"
#include "imports/ImportSummary.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportMemoryTable.h"
#include "units/CurrentUser.h"

#include <QtTest>

// Each slot runs against the one registration database created in initTestCase, and Qt runs init
// before every slot, so partner data, stored settings, the acting user and the working directory
// start fresh and the slots need no particular order.
class PesertaImportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void newAndStoredPilgrims();
    void skipLeavesStoredPilgrims();
    void refusedCells_data();
    void refusedCells();
    void namesKeptAsTyped();
    void hiddenAndMergedRows();
    void allOrNothing();
    void registersOnPackage();
    void partnerRegistrationsJoinTheBooking();
    void rowRefusedWhileSavingIsRolledBackAlone();
    void mappingRememberedPerPartner();
    void importNeedsItsRight();
    void refusedRowsSheet();
    void printedSummary();

private:
    // Created once per run in initTestCase and released in cleanupTestCase; the slots reach the
    // same server through KxDB->FDBCon and ImportScalar, while m_db is used for direct setup
    // statements and for adding or dropping triggers.
    std::unique_ptr<TestDatabase> m_db;
    // Replaced in init, so the previous directory is destroyed and each slot, and each data row of
    // refusedCells, writes its sheets into an empty directory even when the file names repeat.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void PesertaImportTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    m_db = CreateRegistrationDatabase(QStringLiteral("pesertaimport"));
}

void PesertaImportTest::init()
{
    ResetPartnerData(*m_db);
    // Clears every setting whose name starts with imporpeta., so a mapping remembered by one slot
    // cannot seed InitialMapping in a later one.
    m_db->exec("delete from setting where nama like 'imporpeta.%'");
    // Needed before each slot because importNeedsItsRight narrows CurrentUser.rights, and every
    // other slot imports as the current user.
    ActAsAdministrator();
    m_dir = std::make_unique<QTemporaryDir>();
}

void PesertaImportTest::cleanupTestCase()
{
    // Releases the database while the test application is still running, before QTemporaryDir and
    // the rest of the process are torn down.
    m_db.reset();
}

void PesertaImportTest::newAndStoredPilgrims()
{
    // Hasan is stored with an empty address, no birth place or date, and the phone TETAP. The
    // sheet's first row gives his NIK under a longer name, so the importer has to match him by NIK
    // and not by name.
    m_db->exec("insert into peserta (idpeserta, noktp, nama, jnskelamin, alamat, hp) values "
               "(10, '3273012304850001', 'HASAN BASRI', 'Laki-laki', '', 'TETAP')");
    // Each row is written in a different style: Siti's date is spelled out with the month name and
    // her sex is P; Umar's date is in ISO form, his sex is Pria, and his phone contains dashes.
    // All of these have to be normalised by the import.
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("jamaah.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Hasan Basri bin Umar"), QStringLiteral("3273012304850001")),
                                            PesertaRow(2, QStringLiteral("Siti Khadijah"), QStringLiteral("3273014506900002"),
                                                       QStringLiteral("5 Mei 1990"), QStringLiteral("P")),
                                            PesertaRow(3, QStringLiteral("Umar Said"), QStringLiteral("3273010101700003"),
                                                       QStringLiteral("1970-01-01"), QStringLiteral("Pria"), QString(),
                                                       QStringLiteral("0813-9999-0000"))});
    const TImportSource source = ReadImportSource(file);
    // The fixture writes its headings on sheet row 3, so the three pilgrims sit on rows 4, 5 and
    // 6. RowAt takes these sheet row numbers, not indexes into the result.
    QCOMPARE(source.headerRow, 3);
    const TImportOptions options = ImportOptionsFor(source);
    const QString before = RegisterChecksum();
    const TImportResult preview = PreviewImport(*KxDB->FDBCon, source, options);
    QCOMPARE(RegisterChecksum(), before);   // a preview writes nothing
    QCOMPARE(RowAt(preview, 4).status, TImportStatus::Perbarui);
    // filled lists the captions of the stored fields that the row would fill, in this order. Name
    // and phone are left out because Hasan's are not empty.
    QCOMPARE(RowAt(preview, 4).filled,
             QStringList({QStringLiteral("Tempat Lahir"), QStringLiteral("Tgl Lahir"), QStringLiteral("Alamat")}));
    QCOMPARE(RowAt(preview, 5).status, TImportStatus::Baru);
    QCOMPARE(RowAt(preview, 6).status, TImportStatus::Baru);

    // The same source and options are used as in the preview, so the saved statuses have to agree
    // with what the preview showed: two new rows and one update.
    const TImportResult done = RunImport(*KxDB->FDBCon, source, options);
    QVERIFY(done.committed);
    QCOMPARE(done.count(TImportStatus::Baru), 2);
    QCOMPARE(done.count(TImportStatus::Perbarui), 1);
    // The stored name and phone stay; the empty address, birth place and date are filled.
    QCOMPARE(ImportScalar("select concat(nama, '|', alamat, '|', hp, '|', idkotalahir, '|', tgllahir) from peserta where idpeserta = 10")
                 .toString(),
             QStringLiteral("HASAN BASRI|Jl. Merdeka 1|TETAP|1|1975-08-17"));
    // Siti's new id is taken from her row's result, since she had no id before the import.
    const qint64 siti = RowAt(done, 5).idPeserta.toLongLong();
    QCOMPARE(ImportScalar(QStringLiteral("select concat(nama, '|', jnskelamin, '|', tgllahir, '|', hp, '|', agama) from peserta "
                                         "where idpeserta = %1").arg(siti))
                 .toString(),
             QStringLiteral("Siti Khadijah|Perempuan|1990-05-05|081211112222|ISLAM"));
    // The dashes in 0813-9999-0000 are dropped and the leading 0 is kept, giving 081399990000.
    QCOMPARE(ImportScalar("select hp from peserta where noktp = '3273010101700003'").toString(), QStringLiteral("081399990000"));
}

void PesertaImportTest::skipLeavesStoredPilgrims()
{
    m_db->exec("insert into peserta (idpeserta, noktp, nama, jnskelamin) values (10, '3273012304850001', 'HASAN BASRI', 'Laki-laki')");
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("lewati.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Hasan"), QStringLiteral("3273012304850001"))});
    const TImportSource source = ReadImportSource(file);
    TImportOptions options = ImportOptionsFor(source);
    // With Skip a matched pilgrim is reported as Lewati with his stored id (10), but no field is
    // written, even the empty ones that Perbarui would fill, so the checksum does not change.
    options.match = TImportMatch::Skip;
    const QString before = RegisterChecksum();
    const TImportResult done = RunImport(*KxDB->FDBCon, source, options);
    QVERIFY(done.committed);
    QCOMPARE(done.rows.front().status, TImportStatus::Lewati);
    QCOMPARE(done.rows.front().idPeserta.toLongLong(), 10);
    QCOMPARE(RegisterChecksum(), before);
}

void PesertaImportTest::refusedCells_data()
{
    // Each case gives a full sheet row, the letter of the column whose cell must carry the error,
    // and a fragment that the error message must contain.
    QTest::addColumn<std::vector<QVariant>>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reason");
    // A 15-digit NIK fails the 16-digit rule on column C.
    QTest::newRow("nik of 15 digits") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("327301230485000")) << "C" << "16 digit";
    // 31/02/1990 is refused because February has no 31st, not because of the format.
    QTest::newRow("date that is not a date") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001"), QStringLiteral("31/02/1990"))
                                             << "E" << "bukan tanggal";
    QTest::newRow("birth in the future") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001"), QStringLiteral("01/01/2099"))
                                         << "E" << "sebelum hari ini";
    QTest::newRow("sex neither L nor P") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001"), QStringLiteral("17/08/1975"),
                                                       QStringLiteral("X"))
                                         << "F" << "harus L atau P";
    // A missing sex is refused here because this NIK is not stored, so the row would create a new
    // pilgrim.
    QTest::newRow("no sex for a new pilgrim") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001"), QStringLiteral("17/08/1975"),
                                                            QString())
                                              << "F" << "Jenis Kelamin harus diisi";
    QTest::newRow("name missing") << PesertaRow(1, QString(), QStringLiteral("3273012304850001")) << "B" << "Nama harus diisi";
    // The passport number and expiry are given but the issue date is an empty QVariant, so the
    // error falls on column J.
    QTest::newRow("passport without its date") << WithPaspor(PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001")),
                                                             QStringLiteral("C1234567"), QVariant(), QDate(2030, 1, 1))
                                               << "J" << "Tanggal Paspor harus diisi";
    QTest::newRow("unknown immigration office") << WithPaspor(PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001")),
                                                              QStringLiteral("C1234567"), QDate(2025, 1, 1), QDate(2030, 1, 1),
                                                              QStringLiteral("ATLANTIS"))
                                                << "L" << "tidak ada di data kota";
    // 151 characters, one over the 150 that the message names.
    QTest::newRow("address too long") << PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273012304850001"), QStringLiteral("17/08/1975"),
                                                    QStringLiteral("L"), QString(151, QLatin1Char('x')))
                                      << "G" << "lebih dari 150";
}

void PesertaImportTest::refusedCells()
{
    QFETCH(std::vector<QVariant>, row);
    QFETCH(QString, column);
    QFETCH(QString, reason);
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("tolak.xlsx"),
                                           {row, PesertaRow(2, QStringLiteral("Baik"), QStringLiteral("3273010101700009"))});
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    const TImportRow &refused = RowAt(done, 4);
    QCOMPARE(refused.status, TImportStatus::Tolak);
    // ColumnFromLetters turns the case's letter into the column number that issueAt expects.
    const TImportIssue *issue = refused.issueAt(ColumnFromLetters(column));
    // On failure, the message shows every reason given for the row.
    QVERIFY2(issue && issue->error && issue->message.contains(reason), qPrintable(refused.alasan()));
    // The other row goes in; the refused one leaves nothing.
    QVERIFY(done.committed);
    QCOMPARE(RowAt(done, 5).status, TImportStatus::Baru);
    // Both the 16-digit NIK and the 15-digit one are checked, so no case can leave a pilgrim
    // behind.
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp in ('3273012304850001', '327301230485000')").toInt(), 0);
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp = '3273010101700009'").toInt(), 1);
}

void PesertaImportTest::namesKeptAsTyped()
{
    // The name has leading and trailing spaces, a single quote, double quotes, a backslash and Ñ.
    // Only the outer spaces are expected to go, so quoting and escaping in the save must leave the
    // rest unchanged.
    const QString typed = QStringLiteral("  Muhammad 'Abduh \"Al-Mishri\" \\ Ñoño  ");
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("nama.xlsx"),
                                           {PesertaRow(1, typed, QStringLiteral("3273012304850001")),
                                            PesertaRow(2, QStringLiteral("Dup A"), QStringLiteral("3273010101700003")),
                                            PesertaRow(3, QStringLiteral("Dup B"), QStringLiteral("3273010101700003"))});
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    // The stored name is compared with typed.trimmed(), so case and inner characters are kept
    // exactly as written.
    QCOMPARE(ImportScalar("select nama from peserta where noktp = '3273012304850001'").toString(), typed.trimmed());
    // The same NIK twice: both rows refused, each naming the other.
    QVERIFY(RowAt(done, 5).alasan().contains(QStringLiteral("juga ada di baris 6")));
    QVERIFY(RowAt(done, 6).alasan().contains(QStringLiteral("juga ada di baris 5")));
    // Neither duplicate is saved: the NIK is refused on both rows, not only on the second.
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp = '3273010101700003'").toInt(), 0);
}

void PesertaImportTest::hiddenAndMergedRows()
{
    // This workbook is built by hand rather than with WritePesertaSheet, because it needs a merged
    // cell and a hidden row. With headings written at index 0, the sheet rows are 1 for the
    // headings and 2 to 5 for pilgrims A to D.
    const QString path = m_dir->filePath(QStringLiteral("gabung.xlsx"));
    {
        TestWorkbook book(path);
        book.sheet("Jamaah");
        book.row(0, PesertaHeadings());
        book.row(1, PesertaRow(1, QStringLiteral("A"), QStringLiteral("3273010101700001")));
        book.row(2, PesertaRow(2, QStringLiteral("B"), QStringLiteral("3273010101700002")));
        book.row(3, PesertaRow(3, QStringLiteral("C"), QStringLiteral("3273010101700003")));
        book.row(4, PesertaRow(4, QStringLiteral("D"), QStringLiteral("3273010101700004")));
        // Indexes are 0-based: rows 2 to 3 and column 6 span G3:G4, the address cells of B and C.
        book.merge(2, 6, 3, 6, "Jl. Bersama");
        // Index 4 is sheet row 5, pilgrim D.
        book.hideRow(4);
    }
    // The inner scope has ended the workbook before ReadImportSource opens the path.
    const TImportSource source = ReadImportSource(path);
    const TImportResult preview = PreviewImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    QCOMPARE(RowAt(preview, 2).status, TImportStatus::Baru);
    // Column 7 is G counted from 1. The issue on row 3 names the whole merged range G3:G4.
    QVERIFY(RowAt(preview, 3).issueAt(7) && RowAt(preview, 3).issueAt(7)->message.contains(QStringLiteral("G3:G4")));
    // Row 4, the lower half of the merge, is refused, and row 3 is not.
    QCOMPARE(RowAt(preview, 4).status, TImportStatus::Tolak);
    QVERIFY(RowAt(preview, 5).alasan().contains(QStringLiteral("disembunyikan")));
}

void PesertaImportTest::allOrNothing()
{
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("semua.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Baik"), QStringLiteral("3273010101700001")),
                                            PesertaRow(2, QStringLiteral("Buruk"), QStringLiteral("12345"))});
    const TImportSource source = ReadImportSource(file);
    TImportOptions options = ImportOptionsFor(source);
    // allOrNothing makes one refused row stop the whole save, so the valid row on row 4 is not
    // written either.
    options.allOrNothing = true;
    const QString before = RegisterChecksum();
    const TImportResult refused = RunImport(*KxDB->FDBCon, source, options);
    QVERIFY(!refused.committed);
    QCOMPARE(RegisterChecksum(), before);
    // Row 4 would be new, but it has no id because nothing was committed.
    QVERIFY(RowAt(refused, 4).idPeserta.isNull());
    QVERIFY(ImportSummaryText(refused).contains(QStringLiteral("Tidak ada yang disimpan")));
    // Without the bad row everything goes in.
    options.mapping = InitialMapping(*KxDB->FDBCon, source, QVariant(), {{QStringLiteral("C"), QStringLiteral("noktp")}});
    const QString good = WritePesertaSheet(*m_dir, QStringLiteral("semua2.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Baik"), QStringLiteral("3273010101700001"))});
    const TImportSource goodSource = ReadImportSource(good);
    // The mapping is rebuilt for goodSource because a mapping belongs to the sheet it was made
    // from. allOrNothing stays on, so this run shows the option commits when no row is refused.
    options.mapping = InitialMapping(*KxDB->FDBCon, goodSource, QVariant());
    QVERIFY(RunImport(*KxDB->FDBCon, goodSource, options).committed);
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp = '3273010101700001'").toInt(), 1);
}

void PesertaImportTest::registersOnPackage()
{
    m_db->exec("insert into peserta (idpeserta, noktp, nama, jnskelamin) values (10, '3273012304850001', 'HASAN BASRI', 'Laki-laki')");
    // Hasan is registered for March 2027 already.
    TPendaftaranInput first = ValidPendaftaran();
    // Clearing the facilities keeps this earlier registration from adding pendaftarfasilitas rows.
    first.idPeserta = 10;
    first.fasilitas.clear();
    SavePendaftaran(*KxDB->FDBCon, first);
    // Setting this nota row to 40 makes the next registration numbers 41 and 42. Hasan's refused
    // row 5 takes no number, so Zainab on row 4 gets D00000041 and Abdul on row 6 gets D00000042.
    m_db->exec("update nota set nomor = 40 where id = 3");
    const QString file = WritePesertaSheet(
        *m_dir, QStringLiteral("paket.xlsx"),
        {WithPaspor(PesertaRow(1, QStringLiteral("Zainab"), QStringLiteral("3273014506900002"), QStringLiteral("05/05/1990"), QStringLiteral("P")),
                    QStringLiteral("C7654321"), QStringLiteral("02/01/2025"), QStringLiteral("2 Jan 2035"), QStringLiteral("Bandung")),
         PesertaRow(2, QStringLiteral("Hasan"), QStringLiteral("3273012304850001")),
         PesertaRow(3, QStringLiteral("Abdul"), QStringLiteral("3273010101700003"))});
    const TImportSource source = ReadImportSource(file);
    TImportOptions options = ImportOptionsFor(source);
    TImportDaftar daftar;
    daftar.idPaket = 1;
    daftar.idKaryawan = 1;
    daftar.tanggal = QDate(2026, 12, 12);
    // Setting daftar turns on the registration step, so each accepted pilgrim is also registered
    // on package 1 with the given clerk and date.
    options.daftar = daftar;
    const TImportResult done = RunImport(*KxDB->FDBCon, source, options);
    QVERIFY(done.committed);
    QCOMPARE(RowAt(done, 5).status, TImportStatus::Tolak);
    QVERIFY2(RowAt(done, 5).alasan().contains(QStringLiteral("Peserta sudah mendaftar untuk keberangkatan bulan Maret 2027")),
             qPrintable(RowAt(done, 5).alasan()));
    // Numbered in the sheet's order, with the package's price and rate.
    QCOMPARE(RowAt(done, 4).nomorPendaftaran, QStringLiteral("D00000041"));
    QCOMPARE(RowAt(done, 6).nomorPendaftaran, QStringLiteral("D00000042"));
    const qint64 zainab = RowAt(done, 4).idPendaftaran.toLongLong();
    // Expected fields in order: currency USD, price 2000, rate 15000, departure month 2027-03-01,
    // room type 2, idagen null (1, since no partner was chosen), date 2026-12-12, and statuspaspor
    // 1 for the linked passport.
    QCOMPARE(ImportScalar(QStringLiteral("select concat(kodeuangpaket, ' ', round(biayapaket), ' ', round(kurspaket), ' ', blnthnberangkat, ' ', "
                                         "idtipekamar, ' ', idagen is null, ' ', date(tanggal), ' ', statuspaspor) from pendaftaran "
                                         "where idpendaftaran = %1").arg(zainab))
                 .toString(),
             QStringLiteral("USD 2000 15000 2027-03-01 2 1 2026-12-12 1"));
    // Her facilities are those for everybody and for women.
    QCOMPARE(ImportScalar(QStringLiteral("select group_concat(idbarang order by idx) from pendaftarfasilitas where idpendaftaran = %1")
                              .arg(zainab))
                 .toString(),
             QStringLiteral("1,3"));
    QCOMPARE(ImportScalar(QStringLiteral("select concat(p.nomor, ' ', p.tglberlaku, ' ', p.idkota) from pendaftaran d "
                                         "join paspor p on p.idpaspor = d.idpaspor where d.idpendaftaran = %1").arg(zainab))
                 .toString(),
             QStringLiteral("C7654321 2035-01-02 1"));
    // Hasan's refused row adds no second registration. His row is refused as a whole, not only its
    // registration step.
    QCOMPARE(ImportScalar("select count(*) from pendaftaran where idpeserta = 10").toInt(), 1);
}

void PesertaImportTest::partnerRegistrationsJoinTheBooking()
{
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("mitra.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Satu"), QStringLiteral("3273010101700001")),
                                            PesertaRow(2, QStringLiteral("Dua"), QStringLiteral("3273010101700002"), QStringLiteral("17/08/1975"),
                                                       QStringLiteral("P"))});
    const TImportSource source = ReadImportSource(file);
    // The second argument makes the import run for partner 30, which changes how registrations are
    // made.
    TImportOptions options = ImportOptionsFor(source, 30);
    TImportDaftar daftar;
    daftar.idPaket = 1;
    daftar.idKaryawan = 1;
    daftar.rincianPiutang = 1;
    // buatBooking lets the import create the partner's booking, so the rows are not refused for
    // lacking one. rincianPiutang is set to 1 here as well.
    daftar.buatBooking = true;
    options.daftar = daftar;
    const TImportResult done = RunImport(*KxDB->FDBCon, source, options);
    QVERIFY2(done.committed && done.count(TImportStatus::Baru) == 2, qPrintable(ImportSummaryText(done)));
    // Both registrations carry partner 30, are marked lunas and point to a booking.
    QCOMPARE(ImportScalar("select count(*) from pendaftaran where idagen = 30 and lunas = 1 and idbooking is not null").toInt(), 2);
    // Two registrations at the package price of 2000 give a booking cost of USD 4000.
    QCOMPARE(ImportScalar("select concat(kodeuang, ' ', round(biaya)) from bookingbiaya").toString(), QStringLiteral("USD 4000"));
    // A partner's registration gets every facility of the package.
    QCOMPARE(ImportScalar(QStringLiteral("select count(*) from pendaftarfasilitas where idpendaftaran = %1")
                              .arg(RowAt(done, 5).idPendaftaran.toLongLong()))
                 .toInt(),
             3);
}

void PesertaImportTest::rowRefusedWhileSavingIsRolledBackAlone()
{
    // Refusals the preview cannot foresee: the partner has no booking and
    // the clerk did not allow one to be made (the registration service
    // refuses each row); the server refuses a row (a trigger).
    m_db->exec("create trigger tolak_peserta before insert on peserta for each row "
               "begin if new.nama = 'DITOLAK SERVER' then signal sqlstate '45000' set message_text = 'ditolak server'; end if; end");
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("simpan.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Satu"), QStringLiteral("3273010101700001")),
                                            PesertaRow(2, QStringLiteral("DITOLAK SERVER"), QStringLiteral("3273010101700002")),
                                            PesertaRow(3, QStringLiteral("Tiga"), QStringLiteral("3273010101700003"))});
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    // The trigger is dropped before any assertion, so a failed QVERIFY cannot leave it in place
    // for later slots.
    m_db->exec("drop trigger tolak_peserta");
    QVERIFY(done.committed);
    QCOMPARE(RowAt(done, 5).status, TImportStatus::Tolak);
    // Satu and Tiga are kept: the failed row is rolled back alone and the transaction still
    // commits.
    QCOMPARE(ImportScalar("select group_concat(nama order by noktp) from peserta where noktp like '32730101017000%'").toString(),
             QStringLiteral("Satu,Tiga"));

    // Partner 31 has no booking, and buatBooking is left false, so the registration step refuses
    // each row.
    TImportOptions options = ImportOptionsFor(source, 31);
    TImportDaftar daftar;
    daftar.idPaket = 1;
    daftar.idKaryawan = 1;
    options.daftar = daftar;
    const QString file2 = WritePesertaSheet(*m_dir, QStringLiteral("tanpabooking.xlsx"),
                                            {PesertaRow(1, QStringLiteral("Empat"), QStringLiteral("3273010101700004"))});
    const TImportSource source2 = ReadImportSource(file2);
    // Rebuilt for source2 because the mapping from ImportOptionsFor belongs to the first sheet.
    options.mapping = InitialMapping(*KxDB->FDBCon, source2, 31);
    const TImportResult refused = RunImport(*KxDB->FDBCon, source2, options);
    QCOMPARE(refused.rows.front().status, TImportStatus::Tolak);
    QVERIFY2(refused.rows.front().alasan().contains(QStringLiteral("booking")), qPrintable(refused.rows.front().alasan()));
    // The pilgrim saved before the registration was refused went with it.
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp = '3273010101700004'").toInt(), 0);
}

void PesertaImportTest::mappingRememberedPerPartner()
{
    const QString path = m_dir->filePath(QStringLiteral("peta.csv"));
    // A semicolon-separated CSV whose Domisili heading has no default field. Without the explicit
    // entry below, the address would not be imported.
    WriteBytes(path, QByteArray("Nama;NIK;L/P;Domisili\n"
                                "Ali;3273010101700001;L;Jl. Asia Afrika\n"));
    const TImportSource source = ReadImportSource(path);
    // Options start from their defaults here, with only the partner and the mapping set.
    TImportOptions options;
    options.idAgen = 30;
    options.mapping = InitialMapping(*KxDB->FDBCon, source, 30, {{QStringLiteral("Domisili"), QStringLiteral("alamat")}});
    QVERIFY(RunImport(*KxDB->FDBCon, source, options).committed);
    QCOMPARE(ImportScalar("select alamat from peserta where noktp = '3273010101700001'").toString(), QStringLiteral("Jl. Asia Afrika"));
    // The next sheet of partner 30 starts with the choice; partner 31's not.
    QCOMPARE(InitialMapping(*KxDB->FDBCon, source, 30).at(4), QStringLiteral("alamat"));
    // For partner 31 no entry exists at key 4: the choice is stored per partner.
    QVERIFY(!InitialMapping(*KxDB->FDBCon, source, 31).count(4));
}

void PesertaImportTest::importNeedsItsRight()
{
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("hak.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Satu"), QStringLiteral("3273010101700001"))});
    const TImportSource source = ReadImportSource(file);
    const TImportOptions options = ImportOptionsFor(source);
    // With view only, the preview still returns the row, but a real run throws ENoRight before
    // saving.
    CurrentUser.rights[miImporPeserta] = rmView;
    QCOMPARE(PreviewImport(*KxDB->FDBCon, source, options).rows.size(), std::size_t(1));
    QVERIFY_THROWS_EXCEPTION(ENoRight, RunImport(*KxDB->FDBCon, source, options));
    // The import itself is now allowed, but the register's right is view only. The failure then
    // arises inside the pilgrim save, so it is reported as a refused row and not thrown.
    CurrentUser.rights[miImporPeserta] = rmView | rmInsert;
    CurrentUser.rights[miPeserta] = rmView;
    // The register's own right is asked by its save: the row is refused.
    const TImportResult done = RunImport(*KxDB->FDBCon, source, options);
    QCOMPARE(done.rows.front().status, TImportStatus::Tolak);
    QCOMPARE(ImportScalar("select count(*) from peserta where noktp = '3273010101700001'").toInt(), 0);
}

void PesertaImportTest::refusedRowsSheet()
{
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("kirimbalik.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Baik"), QStringLiteral("3273010101700001")),
                                            PesertaRow(2, QStringLiteral("Buruk"), QStringLiteral("3273010101700002"), QStringLiteral("32/13/1990"))});
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    const TSheetTable table = RefusedRowsSheet(source, done);
    // Only the refused row is listed; the saved row 4 is left out.
    QCOMPARE(table.rows.size(), std::size_t(1));
    // Index 2 is the third column, NIK, kept in the sheet's order so that the returned sheet has
    // the original layout.
    QCOMPARE(table.columns[2].caption, QStringLiteral("NIK"));
    QCOMPARE(table.rows[0][2].toString(), QStringLiteral("3273010101700002"));
    // The last cell holds the reasons, each given as Baris, the sheet row number, then the column
    // letter.
    QVERIFY(table.rows[0].back().toString().contains(QStringLiteral("Baris 5: E:")));
    // Written and read back, it is a sheet the import takes again.
    const QString back = m_dir->filePath(QStringLiteral("ditolak.xlsx"));
    WriteSheetXlsx(table, back);
    const TImportSource again = ReadImportSource(back);
    // The written sheet puts its headings on row 1, so the refused row comes back on row 2.
    QCOMPARE(again.headerRow, 1);
    // The date still fails, which shows the sheet went back with the original value rather than a
    // cleaned one.
    QCOMPARE(RowAt(PreviewImport(*KxDB->FDBCon, again, ImportOptionsFor(again)), 2).status, TImportStatus::Tolak);
}

void PesertaImportTest::printedSummary()
{
    const QString file = WritePesertaSheet(*m_dir, QStringLiteral("ringkas.xlsx"),
                                           {PesertaRow(1, QStringLiteral("Baik"), QStringLiteral("3273010101700001")),
                                            PesertaRow(2, QStringLiteral("Buruk"), QStringLiteral("3273010101700002"), QString(), QStringLiteral("Q"))});
    const TImportSource source = ReadImportSource(file);
    const TImportResult done = RunImport(*KxDB->FDBCon, source, ImportOptionsFor(source));
    TReportBuilder report;
    // The layout path is relative to the test source directory, so the report file is found from
    // any build directory.
    report.FileName = QStringLiteral(JELAVA_TEST_SOURCE_DIR "/../../report/RingkasanImporPeserta.fr3");
    report.Alias = QStringLiteral("Impor");
    // The table supplies the rows of the report and the variable supplies the counts line, both
    // built from the same result.
    report.SetDataSource(ImportSummaryTable(done));
    report.SetVariable(QStringLiteral("Ringkasan"), ImportSummaryText(done));
    const ReportDocument doc = report.BuildDocument();
    QVERIFY(!report.UsesDefaultLayout());
    // Only the first page's texts are searched, so the title, counts, reason and NIK must all fit
    // on page one.
    const QString text = doc.pages.front().texts().join(QLatin1Char('\n'));
    QVERIFY(text.contains(QStringLiteral("RINGKASAN IMPOR PESERTA")));
    QVERIFY(text.contains(QStringLiteral("1 baru, 0 diperbarui, 0 dilewati, 1 ditolak")));
    QVERIFY(text.contains(QStringLiteral("harus L atau P")));
    QVERIFY(text.contains(QStringLiteral("3273010101700001")));
}

JELAVA_TEST_MAIN(PesertaImportTest)
#include "tst_pesertaimport.moc"
