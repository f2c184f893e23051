// Passport and visa history: the documents of one participant, picked
// with all their data, added with the participant and today's dates, and
// nothing at all without a participant. Both lists save through one
// service: the participant, name, city and dates required, valid only
// after the day of issue, the rights of each history's menu, and a row
// another workstation changed meanwhile refused.

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataVisa.h"
#include "masters/RiwayatDokumenService.h"
#include "access/MenuIndex.h"
#include "units/Messages.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// Tests the passport and visa history forms and the shared service they save through. The seed
// rows are reset and the messages recorded afresh for each slot.
class RiwayatDokumenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pickListsOneParticipant_data();
    void pickListsOneParticipant();
    void newDocumentGetsParticipantAndToday();
    void withoutParticipantNothingOpens();
    void historyWindowSearchesParticipantOnlyWithoutOne();
    void sameDayTwiceIsRefused();
    void serviceSavesAndChanges();
    void serviceRefusals_data();
    void serviceRefusals();
    void visaChangedElsewhereIsRefused();
    void validityRefusalFocusesTheDate();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in init() and dropped in cleanup(), so messages.first() and lastText() see only
    // the current slot's messages.
    std::unique_ptr<MessageRecorder> m_messages;
};

void RiwayatDokumenTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    m_db = CreateMasterDatabase(QStringLiteral("riwayat"));
}

void RiwayatDokumenTest::cleanupTestCase()
{
    m_db.reset();
}

void RiwayatDokumenTest::init()
{
    ResetMasterData(*m_db);
    // Both tables get the same three rows: participant 1 owns A123 and B456, and participant 2
    // owns C789. Either list therefore sees the same numbers and dates.
    for (const char *table : {"paspor", "visa"}) {
        m_db->exec(QStringLiteral("insert into %1 (idpeserta, tanggal, nomor, tglberlaku, nama, idkota) values "
                                  "(1, '2019-03-04', 'A123', '2024-03-04', 'AHMAD FAUZI', 1), "
                                  "(1, '2024-03-05', 'B456', '2029-03-05', 'AHMAD FAUZI BIN ALI', 3), "
                                  "(2, '2023-01-10', 'C789', '2028-01-10', 'SITI AMINAH', 1)")
                       .arg(QLatin1String(table)));
    }
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void RiwayatDokumenTest::cleanup()
{
    // Closed forms are destroyed by flushing deferred deletes. This happens before the recorder
    // and the user are dropped and before the next init() reseeds the data.
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void RiwayatDokumenTest::pickListsOneParticipant_data()
{
    QTest::addColumn<bool>("visa");
    // One run for each list, with the same expectations.
    QTest::newRow("paspor") << false;
    QTest::newRow("visa") << true;
}

void RiwayatDokumenTest::pickListsOneParticipant()
{
    QFETCH(bool, visa);
    QStringList numbers;
    QString participant;
    // The handler is registered before the search that opens the dialog modally, and it runs while
    // that dialog is shown.
    WhenModal(visa ? "TfrmDataVisa" : "TfrmDataPaspor", [&](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataRiwayatDokumen *>(dialog);
        participant = form->peserta.edit->text();
        QVERIFY(!form->peserta.button->isEnabled());   // a participant was given
        // Only participant 1's documents are listed, so C789 must not appear.
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            numbers << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nomor"));
        // B456 is picked because its name and city differ from the participant's, which separates
        // r.nama from r.namaPeserta below.
        PickRow(dialog, "nomor", "B456");
    });
    TDataRiwayatDokumen r;
    if (visa) {
        TDataVisa v;
        // With an empty second argument the dialog opens on the list. Further down, NewDataText
        // opens it on a new row instead.
        QVERIFY(CariVisa(1, QString(), v));
        // Copied into the shared base so both kinds go through the same comparisons.
        r = v;
    } else {
        TDataPaspor p;
        QVERIFY(CariPaspor(1, QString(), p));
        r = p;
    }
    // Sorted because the list order is not under test.
    numbers.sort();
    QCOMPARE(numbers, (QStringList{"A123", "B456"}));
    QCOMPARE(participant, QString("AHMAD FAUZI"));
    QVERIFY(!r.id.isNull());
    QCOMPARE(r.idPeserta, 1);
    QCOMPARE(r.namaPeserta, QString("AHMAD FAUZI"));
    QCOMPARE(r.nama, QString("AHMAD FAUZI BIN ALI"));
    QCOMPARE(r.nomor, QString("B456"));
    QCOMPARE(r.idKota, 3);
    // City 3's name is returned alongside its key.
    QCOMPARE(r.namaKota, QString("MEDAN"));
    QCOMPARE(r.tanggal.date(), QDate(2024, 3, 5));
    QCOMPARE(r.tglBerlaku.date(), QDate(2029, 3, 5));
}

void RiwayatDokumenTest::newDocumentGetsParticipantAndToday()
{
    WhenModal("TfrmDataPaspor", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPaspor *>(dialog);
        // NewDataText opens the dialog already inserting a row for participant 2, with both dates
        // set to the server's day.
        QVERIFY(form->qryDaftar->isEditing());
        QVERIFY(form->pnlDetail->isVisible());
        QCOMPARE(form->qryDaftar->value("idpeserta").toInt(), 2);
        QCOMPARE(form->dtpTanggal->date(), KxDB->ServerTime().date());
        QCOMPARE(form->dtpBerlaku->date(), KxDB->ServerTime().date());
        QTest::keyClicks(form->edtNomor, "X0001");
        form->btnPost->click();
        // The first post is refused because the name is missing. That refusal is the first
        // recorded message, checked after the dialog closes.
        QVERIFY(form->qryDaftar->isEditing());   // name and city required
        QTest::keyClicks(form->edtNama, "SITI AMINAH BINTI UMAR");
        form->qryDaftar->setValue("idkota", 2);
        // The city key and its shown name are set straight on the query, without the city picker.
        form->qryDaftar->setValue("kota", "BOGOR");
        // The validity date is moved five years on, since a validity on the day of issue is
        // refused.
        form->dtpBerlaku->setDate(KxDB->ServerTime().date().addYears(5));
        form->btnPost->click();
        QVERIFY(!form->qryDaftar->isEditing());
        // Picking the posted row closes the dialog, so CariPaspor returns it.
        form->trigger(form->_Pilih);
    });
    TDataPaspor p;
    QVERIFY(CariPaspor(2, NewDataText, p));
    QCOMPARE(m_messages->messages.first().second, QString("Nama Paspor harus diisi"));
    QCOMPARE(p.nomor, QString("X0001"));
    QCOMPARE(p.namaKota, QString("BOGOR"));
    const QDate today = KxDB->ServerTime().date();
    QCOMPARE(KxDB->GetValue("select concat(idpeserta, '/', tanggal, '/', tglberlaku) from paspor where nomor='X0001'",
                            vkText).toString(),
             QStringLiteral("2/%1/%2").arg(today.toString(Qt::ISODate), today.addYears(5).toString(Qt::ISODate)));
}

void RiwayatDokumenTest::withoutParticipantNothingOpens()
{
    // Opened without a participant: the list stays empty and starting a new row is refused with a
    // message.
    auto *form = new TfrmDataVisa;
    form->SetPeserta(QVariant());
    form->show();
    form->openList();
    QCOMPARE(form->qryDaftar->recordCount(), 0);
    form->trigger(form->_Insert);
    QCOMPARE(m_messages->lastText(), QString("Peserta harus diisi"));
    QVERIFY(!form->qryDaftar->isEditing());
    form->close();
}

void RiwayatDokumenTest::historyWindowSearchesParticipantOnlyWithoutOne()
{
    // Opened for a participant: the search is off.
    WhenModal("TfrmDataPaspor", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPaspor *>(dialog);
        QCOMPARE(form->peserta.edit->text(), QString("SITI AMINAH"));
        QVERIFY(!form->peserta.button->isEnabled());
        QCOMPARE(form->qryDaftar->recordCount(), 1);
        // Opened as a history window rather than for picking, so the pick button is hidden.
        QVERIFY(!form->btnPilih->isVisibleTo(form));
        form->reject();
    });
    ShowRiwayatPaspor(2);

    // Opened from the menu: nothing listed until a participant is found.
    WhenModal("TfrmDataPaspor", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPaspor *>(dialog);
        QVERIFY(form->peserta.edit->text().isEmpty());
        QCOMPARE(form->qryDaftar->recordCount(), 0);
        QVERIFY(form->peserta.button->isEnabled());
        // Registered before the participant button is clicked, so the inner participant list is
        // answered by picking AHMAD FAUZI.
        WhenModal("TfrmData", [](TfrmData *list) { PickRow(list, "nama", "AHMAD FAUZI"); });
        form->peserta.button->click();
        QCOMPARE(form->peserta.edit->text(), QString("AHMAD FAUZI"));
        // After the pick, participant 1's two documents are listed.
        QCOMPARE(form->qryDaftar->recordCount(), 2);
        form->trigger(form->_Insert);
        QVERIFY(!form->peserta.button->isEnabled());   // not while a row is edited
        // The new row is cancelled before the dialog is rejected.
        form->qryDaftar->cancel();
        form->reject();
    });
    ShowRiwayatPaspor(QVariant());
}

void RiwayatDokumenTest::sameDayTwiceIsRefused()
{
    auto *form = new TfrmDataPaspor;
    form->SetPeserta(1);
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNomor, "D000");
    QTest::keyClicks(form->edtNama, "AHMAD");
    form->qryDaftar->setValue("idkota", 1);
    // Participant 1 already has a passport dated 2019-03-04 in the seed, so a second one on that
    // day is refused.
    form->dtpTanggal->setDate(QDate(2019, 3, 4));
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Paspor peserta ini dengan tanggal yang sama sudah ada"));
    QVERIFY(form->qryDaftar->isEditing());
    // After the refusal the row stays in editing with the typed number kept.
    QCOMPARE(form->edtNomor->text(), QString("D000"));
    form->close();
}

void RiwayatDokumenTest::serviceSavesAndChanges()
{
    TRiwayatDokumenInput visa;
    visa.idPeserta = 2;
    // The spaces around the name and number are trimmed before storing, as the concat_ws result
    // shows.
    visa.nama = QStringLiteral(" SITI AMINAH ");
    visa.idKota = 1;
    visa.nomor = QStringLiteral(" V-77 ");
    visa.tanggal = QDate(2025, 1, 2);
    visa.tglBerlaku = QDate(2025, 4, 2);
    const QVariant id = SaveRiwayatDokumen(*KxDB->FDBCon, RiwayatVisaKind(), visa);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select concat_ws('/', idpeserta, nama, idkota, nomor, tanggal, tglberlaku) "
                                           "from visa where idvisa = %1").arg(id.toLongLong()), vkText).toString(),
             QString("2/SITI AMINAH/1/V-77/2025-01-02/2025-04-02"));
    TRiwayatDokumenInput changed = LoadRiwayatDokumen(*KxDB->FDBCon, RiwayatVisaKind(), id);
    changed.tglBerlaku = QDate(2025, 7, 2);
    // Saving the loaded and changed row returns the same key, so it was updated rather than
    // inserted.
    QCOMPARE(SaveRiwayatDokumen(*KxDB->FDBCon, RiwayatVisaKind(), changed).toLongLong(), id.toLongLong());
    QCOMPARE(KxDB->GetValue(QStringLiteral("select tglberlaku from visa where idvisa = %1").arg(id.toLongLong()), vkText)
                 .toString(),
             QString("2025-07-02"));
    DeleteRiwayatDokumen(*KxDB->FDBCon, RiwayatVisaKind(), id);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select count(*) from visa where idvisa = %1").arg(id.toLongLong()), vkInteger)
                 .toInt(),
             0);
}

void RiwayatDokumenTest::serviceRefusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("idPeserta");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<int>("idKota");
    QTest::addColumn<QDate>("tanggal");
    QTest::addColumn<QDate>("berlaku");
    // The menu given full rights for that row. The last row grants the passports' menu to a visa
    // save.
    QTest::addColumn<int>("granted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QDate issued(2025, 1, 2);
    const QDate valid(2030, 1, 2);
    QTest::newRow("no participant") << "paspor" << 0 << "AHMAD" << 1 << issued << valid << int(miUpdatePaspor)
                                    << "Peserta harus diisi" << "idpeserta";
    QTest::newRow("passport without a name") << "paspor" << 1 << "  " << 1 << issued << valid << int(miUpdatePaspor)
                                             << "Nama Paspor harus diisi" << "nama";
    QTest::newRow("visa without a name") << "visa" << 1 << "" << 1 << issued << valid << int(miUpdateVisa)
                                         << "Nama Visa harus diisi" << "nama";
    QTest::newRow("no issuing city") << "paspor" << 1 << "AHMAD" << 0 << issued << valid << int(miUpdatePaspor)
                                     << "Nama Kota harus diisi" << "idkota";
    // A validity equal to the day of issue is refused, so it must fall strictly after it.
    QTest::newRow("valid until the day of issue") << "paspor" << 1 << "AHMAD" << 1 << issued << issued
                                                  << int(miUpdatePaspor)
                                                  << "Tanggal berlaku Paspor harus sesudah tanggal terbitnya"
                                                  << "tglberlaku";
    QTest::newRow("visa valid before its issue") << "visa" << 1 << "AHMAD" << 1 << issued << issued.addDays(-1)
                                                 << int(miUpdateVisa)
                                                 << "Tanggal berlaku Visa harus sesudah tanggal terbitnya"
                                                 << "tglberlaku";
    // Here the rights refusal is caught by the same EValidation handler, with an empty field.
    QTest::newRow("visa under the passports' right") << "visa" << 1 << "AHMAD" << 1 << issued << valid
                                                     << int(miUpdatePaspor)
                                                     << "Anda tidak diperkenankan mengakses menu ini" << "";
}

void RiwayatDokumenTest::serviceRefusals()
{
    QFETCH(QString, table);
    QFETCH(int, idPeserta);
    QFETCH(QString, nama);
    QFETCH(int, idKota);
    QFETCH(QDate, tanggal);
    QFETCH(QDate, berlaku);
    QFETCH(int, granted);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // Rights are narrowed to the single menu named by the row.
    GrantOnly(granted, rmView | rmInsert | rmEdit | rmDelete);
    const int before = KxDB->GetValue(QStringLiteral("select count(*) from %1").arg(table), vkInteger).toInt();
    TRiwayatDokumenInput in;
    // A 0 from the data table becomes a null participant or city.
    in.idPeserta = idPeserta ? QVariant(idPeserta) : QVariant();
    in.nama = nama;
    in.idKota = idKota ? QVariant(idKota) : QVariant();
    in.nomor = QStringLiteral("N1");
    in.tanggal = tanggal;
    in.tglBerlaku = berlaku;
    QString refusal;
    QString refusedField;
    try {
        SaveRiwayatDokumen(*KxDB->FDBCon, table == "visa" ? RiwayatVisaKind() : RiwayatPasporKind(), in);
    } catch (const EValidation &e) {
        refusal = e.message();
        refusedField = e.field();
    }
    QCOMPARE(refusal, message);
    QCOMPARE(refusedField, field);
    QCOMPARE(KxDB->GetValue(QStringLiteral("select count(*) from %1").arg(table), vkInteger).toInt(), before);
}

void RiwayatDokumenTest::visaChangedElsewhereIsRefused()
{
    auto *form = new TfrmDataVisa;
    form->SetPeserta(1);
    form->show();
    form->openList();
    // B456 is the visa edited while another connection renumbers it to B457.
    QVERIFY(form->qryDaftar->locate("nomor", "B456"));
    form->trigger(form->_Edit);
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "AHMAD FAUZI");
    m_db->exec("update visa set nomor = 'B457' where nomor = 'B456'");
    // The post fails with the stale-data message, although only the name was edited. The row stays
    // in editing, and the stored name keeps its earlier value.
    QVERIFY(!form->postRow());
    QCOMPARE(m_messages->lastText(), StaleDataMessage());
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(KxDB->GetValue("select nama from visa where nomor = 'B457'", vkText).toString(),
             QString("AHMAD FAUZI BIN ALI"));
    form->cancelRow();
    form->close();
}

void RiwayatDokumenTest::validityRefusalFocusesTheDate()
{
    auto *form = new TfrmDataPaspor;
    form->SetPeserta(2);
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNomor, "E100");
    QTest::keyClicks(form->edtNama, "SITI AMINAH");
    form->qryDaftar->setValue("idkota", 1);
    form->dtpTanggal->setDate(QDate(2025, 6, 1));
    // Issue and validity fall on the same day, with focus left on the name field.
    form->dtpBerlaku->setDate(QDate(2025, 6, 1));
    form->edtNama->setFocus();
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Tanggal berlaku Paspor harus sesudah tanggal terbitnya"));
    QVERIFY(form->qryDaftar->isEditing());
    // The refusal moves focus to the validity date, and nothing is stored for E100.
    QCOMPARE(form->focusWidget(), form->dtpBerlaku);
    QCOMPARE(KxDB->GetValue("select count(*) from paspor where nomor = 'E100'", vkInteger).toInt(), 0);
    form->cancelRow();
    form->close();
}

JELAVA_TEST_MAIN(RiwayatDokumenTest)
#include "tst_riwayatdokumen.moc"
