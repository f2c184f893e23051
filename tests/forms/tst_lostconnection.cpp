// A connection the server dropped while the user was typing: the edit in
// the detail panel and the row of a delete stay as they were, the user is
// told that nothing was saved, and pressing the button again saves. A link
// lost during COMMIT of an entry form says "unknown" and reads the
// document again.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "forms/FieldBinder.h"
#include "forms/FormDataDtl.h"
#include "forms/FormTransaksi.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThread>

namespace {

const QString NotSaved = QStringLiteral("Koneksi ke server terputus, data belum tersimpan");

class TfrmDataKotaUji : public TfrmDataDtl
{
public:
    QLineEdit *edtNama;
    TfrmDataKotaUji()
    {
        SetTitle(QStringLiteral("Data Kota"));
        SetSQL(QStringLiteral("select * from kota"));
        SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama")}});
        SetMenuIndex(12);
        edtNama = new QLineEdit(pnlDtl);
        dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
        fields->bindText(edtNama, QStringLiteral("nama"));
    }
};

// The same list whose delete goes through a service of its own (as the
// business lists do) instead of the list's row; the test breaks the link
// in the middle of the service's transaction.
class TfrmDataKotaLayananUji : public TfrmDataKotaUji
{
public:
    std::function<void()> midway;

protected:
    void _OnDelete() override
    {
        const QString id = qryDaftar->text(QStringLiteral("idkota"));
        KxDB->FDBCon->inTransaction([&](TKxConnection &tx) {
            tx.exec(QStringLiteral("delete from kota where idkota=%1").arg(id.toInt()));
            if (midway)
                midway();
            tx.exec(QStringLiteral("update kota set nama=nama where idkota<>%1").arg(id.toInt()));
        });
        qryDaftar->refresh();
    }
};

// An entry form over one row; "Simpan" updates its name in a transaction.
// The test breaks the link between the statement and the COMMIT.
class TfrmTransKotaUji : public TfrmTransaksi
{
public:
    QLineEdit *edtNama;
    std::function<void()> beforeCommit;
    int loads = 0;
    TfrmTransKotaUji()
    {
        edtNama = new QLineEdit(pnlTrans);
    }

protected:
    void _OnLoad() override
    {
        TfrmTransaksi::_OnLoad();
        ++loads;
        edtNama->setText(KxDB->GetValue(QStringLiteral("select nama from kota where idkota=%1").arg(documentKey().toInt()),
                                        vkText)
                             .toString());
    }
    void _OnSave(TKxConnection &connection) override
    {
        connection.inTransaction([&](TKxConnection &tx) {
            tx.exec(QStringLiteral("update kota set nama=%1 where idkota=%2")
                        .arg(QuoteStr(edtNama->text()), QString::number(documentKey().toInt())));
            if (beforeCommit)
                beforeCommit();
        });
    }
};

} // namespace

class LostConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void detailPostKeepsTheEdit();
    void listDeleteKeepsTheRow();
    void serviceDeleteKeepsTheRow();
    void commitLostReloadsTheDocument();

private:
    // Breaks the main connection the way a server restart or a network
    // break does; the next statement finds the link gone.
    void breakMainConnection();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TKxConnection> m_killer;
    std::unique_ptr<MessageRecorder> m_messages;
};

void LostConnectionTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
}

void LostConnectionTest::init()
{
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table kota (idkota int auto_increment primary key, nama varchar(40) not null)");
    m_db->exec("insert into kota (nama) values ('Bandung'), ('Jakarta')");
    m_killer = m_db->openSecondConnection(TestDatabase::Server::Same);
    m_messages = std::make_unique<MessageRecorder>();
}

void LostConnectionTest::cleanup()
{
    m_messages.reset();
    m_killer.reset();
    m_db.reset();
}

void LostConnectionTest::breakMainConnection()
{
    const QString id = KxDB->GetValue(QStringLiteral("select connection_id()"), vkText).toString();
    m_killer->exec(QStringLiteral("kill %1").arg(id));
    QThread::msleep(100);
}

void LostConnectionTest::detailPostKeepsTheEdit()
{
    TfrmDataKotaUji form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("nama", "Bandung"));
    form.trigger(form._Edit);
    form.edtNama->clear();
    QTest::keyClicks(form.edtNama, QStringLiteral("Bandung Raya"));
    breakMainConnection();
    form.btnPost->click();
    QVERIFY2(m_messages->lastText().startsWith(NotSaved), qPrintable(m_messages->lastText()));
    // The row stays in the panel as typed, nothing reached the server.
    QVERIFY(form.qryDaftar->isEditing());
    QCOMPARE(form.edtNama->text(), QString("Bandung Raya"));
    QCOMPARE(m_killer->select("select count(*) from kota where nama='Bandung'")->value(0).toInt(), 1);
    // Simpan again: the connection is back and the edit is saved.
    form.btnPost->click();
    QVERIFY(!form.qryDaftar->isEditing());
    QCOMPARE(m_killer->select("select count(*) from kota where nama='Bandung Raya'")->value(0).toInt(), 1);
}

void LostConnectionTest::listDeleteKeepsTheRow()
{
    TfrmDataKotaUji form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("nama", "Jakarta"));
    breakMainConnection();
    form.trigger(form._Delete);
    QVERIFY2(m_messages->lastText().startsWith(NotSaved), qPrintable(m_messages->lastText()));
    QCOMPARE(form.qryDaftar->recordCount(), 2);
    QCOMPARE(form.qryDaftar->text("nama"), QString("Jakarta"));
    QCOMPARE(m_killer->select("select count(*) from kota")->value(0).toInt(), 2);
    // Asked again, the delete goes through.
    form.trigger(form._Delete);
    QCOMPARE(m_killer->select("select count(*) from kota")->value(0).toInt(), 1);
}

void LostConnectionTest::serviceDeleteKeepsTheRow()
{
    TfrmDataKotaLayananUji form;
    form.show();
    form.openList();
    QVERIFY(form.qryDaftar->locate("nama", "Jakarta"));
    form.midway = [this] { breakMainConnection(); };
    form.trigger(form._Delete);
    // Told, never a silent reread: the row is still there and still chosen.
    QVERIFY2(m_messages->lastText().startsWith(NotSaved), qPrintable(m_messages->lastText()));
    QCOMPARE(form.qryDaftar->recordCount(), 2);
    QCOMPARE(form.qryDaftar->text("nama"), QString("Jakarta"));
    QCOMPARE(m_killer->select("select count(*) from kota")->value(0).toInt(), 2);
    form.midway = nullptr;
    form.trigger(form._Delete);
    QCOMPARE(m_killer->select("select count(*) from kota")->value(0).toInt(), 1);
}

void LostConnectionTest::commitLostReloadsTheDocument()
{
    TfrmTransKotaUji form;
    form.setDocumentKey(1);
    form.start();
    QCOMPARE(form.edtNama->text(), QString("Bandung"));
    form.edtNama->setText(QStringLiteral("Kota Kembang"));
    form.beforeCommit = [this] {
        breakMainConnection();
    };
    QVERIFY(!form.save());
    QVERIFY2(m_messages->lastText().contains("status penyimpanan tidak diketahui"), qPrintable(m_messages->lastText()));
    QVERIFY(!m_messages->contains(NotSaved));
    // The form shows what the server holds: here the save did not arrive.
    QCOMPARE(form.loads, 2);
    QCOMPARE(form.edtNama->text(), QString("Bandung"));
}

JELAVA_TEST_MAIN(LostConnectionTest)
#include "tst_lostconnection.moc"
