// A transaction list that describes its document: insert opens the form
// for a new one, edit and view open the current row's, reprint and layout
// print it (layout with the list's key for an empty list); each after the
// base's right check, and nothing opens for a row without its document or
// while the list hides its edit action.

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "forms/FormDataTrans.h"
#include "forms/Glyphs.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"
#include "TestMain.h"

namespace {

// A list of payments; "idnota" is the document's key (null: none yet).
class TfrmDataNotaUji : public TfrmDataTrans
{
public:
    // Each callback appends a line such as "open 41", so a test compares the list with what it
    // expects to have opened.
    QStringList calls;
    TfrmDataNotaUji()
    {
        SetSQL(QStringLiteral("select * from bayar order by idbayar"));
        SetColumns({{QStringLiteral("idbayar"), QStringLiteral("No")}, {QStringLiteral("nama"), QStringLiteral("Nama")}});
        SetMenuIndex(12);
        // Links the document key column `idnota` to open, view and print callbacks, plus 7 as the
        // list's own key. Insert passes a null key, which formats as empty, giving "open ".
        SetDocumentLinks({QStringLiteral("idnota"),
                          [this](const QVariant &key) { calls << QStringLiteral("open %1").arg(key.toString()); },
                          [this](const QVariant &key) { calls << QStringLiteral("view %1").arg(key.toString()); },
                          [this](const QVariant &key, int mode) {
                              // The mode is 0 for reprint and 2 for layout, as the test rows
                              // expect.
                              calls << QStringLiteral("print %1 %2").arg(key.toString()).arg(mode);
                          },
                          7});
    }
    // The filter action only refreshes the list.
    void _FilterExecute() override { _RefreshExecute(); }
};

// Clears the user and puts the given bits on menu index 12, the index the form sets.
void grantDocumentRights(quint8 bits)
{
    CurrentUser.clear();
    CurrentUser.userId = 1;
    CurrentUser.rights[12] = bits;
}

} // namespace

class DocumentLinksTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void actionsOpenTheDocument_data();
    void actionsOpenTheDocument();
    void hiddenEditOpensNothing();
    void emptyListLaysOutTheListsKey();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void DocumentLinksTest::initTestCase()
{
    // Every test here needs the database, so the server check runs once for the whole class.
    REQUIRE_TEST_SERVER();
    InitIconTheme();
}

void DocumentLinksTest::init()
{
    m_db = std::make_unique<TestDatabase>(QTest::currentTestFunction());
    m_db->exec("create table bayar (idbayar int auto_increment primary key, nama varchar(40) not null, idnota int null)");
    // In `idbayar` order, row 0 is Siti with document 41 and row 1 is Budi with none.
    m_db->exec("insert into bayar (nama, idnota) values ('Siti', 41), ('Budi', null)");
    m_messages = std::make_unique<MessageRecorder>();
}

void DocumentLinksTest::cleanup()
{
    m_messages.reset();
    m_db.reset();
    CurrentUser.clear();
}

void DocumentLinksTest::actionsOpenTheDocument_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("expected");   // empty: nothing opened
    // All five right bits; a row lacking one of them expects the refusal message.
    const int all = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
    QTest::newRow("insert") << "insert" << 0 << all << "open ";
    QTest::newRow("edit") << "edit" << 0 << all << "open 41";
    QTest::newRow("view") << "view" << 0 << all << "view 41";
    QTest::newRow("reprint") << "reprint" << 0 << all << "print 41 0";
    QTest::newRow("layout") << "layout" << 0 << all << "print 41 2";
    // Row 1 has a null `idnota`, so neither edit nor reprint opens anything.
    QTest::newRow("edit, row without its document") << "edit" << 1 << all << "";
    QTest::newRow("reprint, row without its document") << "reprint" << 1 << all << "";
    QTest::newRow("insert without the right") << "insert" << 0 << (all & ~rmInsert) << "";
    QTest::newRow("reprint without the right") << "reprint" << 0 << (all & ~rmPrint) << "";
    QTest::newRow("layout without the right") << "layout" << 0 << (all & ~rmPrint) << "";
}

void DocumentLinksTest::actionsOpenTheDocument()
{
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(int, rights);
    QFETCH(QString, expected);
    grantDocumentRights(quint8(rights));
    TfrmDataNotaUji form;
    form.show();
    form.openList();
    form.qryDaftar->setRecNo(row);
    // Any action name not matched earlier falls through to `_LayoutNota`.
    QAction *wanted = action == "insert" ? form._Insert
                    : action == "edit"   ? form._Edit
                    : action == "view"   ? form._Lihat
                    : action == "reprint" ? form._Reprint
                                          : form._LayoutNota;
    form.trigger(wanted);
    QCOMPARE(form.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
    // The refusal text is checked only for rows missing a right; rows with full rights but no
    // document are not checked for a message.
    if (rights != (rmView | rmInsert | rmEdit | rmDelete | rmPrint))
        QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
}

void DocumentLinksTest::hiddenEditOpensNothing()
{
    grantDocumentRights(31);
    TfrmDataNotaUji form;
    // Hidden before the form is shown, so triggering `_Edit` opens nothing even with full rights.
    form._Edit->setVisible(false);
    form.show();
    form.openList();
    form.trigger(form._Edit);
    QVERIFY(form.calls.isEmpty());
}

void DocumentLinksTest::emptyListLaysOutTheListsKey()
{
    grantDocumentRights(31);
    // With the list empty, layout still prints, using the list's key 7 and mode 2.
    m_db->exec("delete from bayar");
    TfrmDataNotaUji form;
    form.show();
    form.openList();
    form.trigger(form._LayoutNota);
    QCOMPARE(form.calls, QStringList{"print 7 2"});
}

JELAVA_TEST_MAIN(DocumentLinksTest)
#include "tst_documentlinks.moc"
