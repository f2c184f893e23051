// Passport and visa history: the documents of one participant, picked
// with all their data, added with the participant and today's dates, and
// nothing at all without a participant.

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "masters/FormDataPaspor.h"
#include "masters/FormDataVisa.h"
#include "units/KxDB.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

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

private:
    std::unique_ptr<TestDatabase> m_db;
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
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

void RiwayatDokumenTest::pickListsOneParticipant_data()
{
    QTest::addColumn<bool>("visa");
    QTest::newRow("paspor") << false;
    QTest::newRow("visa") << true;
}

void RiwayatDokumenTest::pickListsOneParticipant()
{
    QFETCH(bool, visa);
    QStringList numbers;
    QString participant;
    WhenModal(visa ? "TfrmDataVisa" : "TfrmDataPaspor", [&](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataRiwayatDokumen *>(dialog);
        participant = form->peserta.edit->text();
        QVERIFY(!form->peserta.button->isEnabled());   // a participant was given
        for (int r = 0; r < dialog->qryDaftar->recordCount(); ++r)
            numbers << dialog->qryDaftar->textAt(r, dialog->qryDaftar->fieldIndex("nomor"));
        PickRow(dialog, "nomor", "B456");
    });
    TDataRiwayatDokumen r;
    if (visa) {
        TDataVisa v;
        QVERIFY(CariVisa(1, QString(), v));
        r = v;
    } else {
        TDataPaspor p;
        QVERIFY(CariPaspor(1, QString(), p));
        r = p;
    }
    numbers.sort();
    QCOMPARE(numbers, (QStringList{"A123", "B456"}));
    QCOMPARE(participant, QString("AHMAD FAUZI"));
    QVERIFY(!r.id.isNull());
    QCOMPARE(r.idPeserta, 1);
    QCOMPARE(r.namaPeserta, QString("AHMAD FAUZI"));
    QCOMPARE(r.nama, QString("AHMAD FAUZI BIN ALI"));
    QCOMPARE(r.nomor, QString("B456"));
    QCOMPARE(r.idKota, 3);
    QCOMPARE(r.namaKota, QString("MEDAN"));
    QCOMPARE(r.tanggal.date(), QDate(2024, 3, 5));
    QCOMPARE(r.tglBerlaku.date(), QDate(2029, 3, 5));
}

void RiwayatDokumenTest::newDocumentGetsParticipantAndToday()
{
    WhenModal("TfrmDataPaspor", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataPaspor *>(dialog);
        QVERIFY(form->qryDaftar->isEditing());
        QVERIFY(form->pnlDetail->isVisible());
        QCOMPARE(form->qryDaftar->value("idpeserta").toInt(), 2);
        QCOMPARE(form->dtpTanggal->date(), KxDB->ServerTime().date());
        QCOMPARE(form->dtpBerlaku->date(), KxDB->ServerTime().date());
        QTest::keyClicks(form->edtNomor, "X0001");
        form->btnPost->click();
        QVERIFY(form->qryDaftar->isEditing());   // name and city required
        QTest::keyClicks(form->edtNama, "SITI AMINAH BINTI UMAR");
        form->qryDaftar->setValue("idkota", 2);
        form->qryDaftar->setValue("kota", "BOGOR");
        form->dtpBerlaku->setDate(KxDB->ServerTime().date().addYears(5));
        form->btnPost->click();
        QVERIFY(!form->qryDaftar->isEditing());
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
        WhenModal("TfrmData", [](TfrmData *list) { PickRow(list, "nama", "AHMAD FAUZI"); });
        form->peserta.button->click();
        QCOMPARE(form->peserta.edit->text(), QString("AHMAD FAUZI"));
        QCOMPARE(form->qryDaftar->recordCount(), 2);
        form->trigger(form->_Insert);
        QVERIFY(!form->peserta.button->isEnabled());   // not while a row is edited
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
    form->dtpTanggal->setDate(QDate(2019, 3, 4));
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Paspor peserta ini dengan tanggal yang sama sudah ada"));
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(form->edtNomor->text(), QString("D000"));
    form->close();
}

JELAVA_TEST_MAIN(RiwayatDokumenTest)
#include "tst_riwayatdokumen.moc"
