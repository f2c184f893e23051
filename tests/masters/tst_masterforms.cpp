// Every reference list the same way a user goes through it: opened from
// its main-window action (one window per list), a row added with the
// required name missing and then given, changed, found by the search box,
// picked through its pick routine, deleted.

#include "MasterFixture.h"
#include "MessageRecorder.h"
#include "forms/FormDataDtl.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "masters/FormDataBank.h"
#include "masters/FormDataHotel.h"
#include "masters/FormDataInstansi.h"
#include "masters/FormDataKecamatan.h"
#include "masters/FormDataKelurahan.h"
#include "masters/FormDataKota.h"
#include "masters/FormDataKotaTujuan.h"
#include "masters/FormDataMaskapai.h"
#include "masters/FormDataMataUang.h"
#include "masters/FormDataPekerjaan.h"
#include "masters/FormDataPenyimpan.h"
#include "masters/FormDataPropinsi.h"
#include "masters/FormDataSyarat.h"
#include "masters/FormTempatKerja.h"
#include "masters/MasterScreens.h"
#include "forms/MoneyEdit.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"
#include "TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMap>
#include <QPushButton>
#include <QToolButton>

namespace {

// Everything addEditSearchPickDelete needs to drive one reference list, from opening it to
// deleting the row it added.
struct FormCase
{
    QString action;        // the opener's action; empty: no opener
    // Used by FindForm and WhenModal to find the window or the pick dialog of this class.
    QString className;
    std::function<TfrmDataDtl *()> create;
    // table, keyField and nameField are joined into the SQL conditions the checks use.
    QString table;
    QString keyField;
    QString nameField;
    // The message expected when the row is posted with no name. For matauang the check is
    // replaced, see addEditSearchPickDelete.
    QString requiredMessage;
    // The other values a new row needs (the lookups a search would fill).
    std::function<void(TfrmDataDtl &)> fillOther;
    // The pick routine with a keyword: the picked id, null for none.
    std::function<QVariant(const QString &)> pick;
};

// Writes the values straight into the current row of qryDaftar, with no lookup dialog, so a new
// row has every field except the name.
void setValues(TfrmDataDtl &form, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        form.qryDaftar->setValue(it.key(), it.value());
}

// Built once, through a lambda that runs immediately. QMap keeps the keys sorted, so the data rows
// run in alphabetical order.
const QMap<QString, FormCase> &cases()
{
    static const QMap<QString, FormCase> all = [] {
        QMap<QString, FormCase> m;
        m["propinsi"] = {"_Propinsi", "TfrmDataPropinsi", [] { return new TfrmDataPropinsi; }, "propinsi",
                         "idpropinsi", "nama", "Nama Propinsi harus diisi", {},
                         [](const QString &k) { TDataPropinsi r; CariPropinsi(k, r); return r.id; }};
        // A city needs its province, given both as an id and as the shown name.
        m["kota"] = {"_Kota", "TfrmDataKota", [] { return new TfrmDataKota; }, "kota", "idkota", "nama",
                     "Nama Kota tujuan perjalanan harus diisi",
                     [](TfrmDataDtl &f) { setValues(f, {{"idpropinsi", 32}, {"propinsi", "JAWA BARAT"}}); },
                     [](const QString &k) { TDataKota r; CariKota(k, r); return r.idKota; }};
        m["kecamatan"] = {"_Kecamatan", "TfrmDataKecamatan", [] { return new TfrmDataKecamatan; }, "kecamatan",
                          "idkecamatan", "nama", "Nama Kecamatan harus diisi",
                          [](TfrmDataDtl &f) {
                              setValues(f, {{"idpropinsi", 32}, {"propinsi", "JAWA BARAT"}, {"idkota", 1},
                                            {"kota", "BANDUNG"}});
                          },
                          [](const QString &k) { TDataKecamatan r; CariKecamatan(k, r); return r.idKecamatan; }};
        m["kelurahan"] = {"_Kelurahan", "TfrmDataKelurahan", [] { return new TfrmDataKelurahan; }, "kelurahan",
                          "idkelurahan", "nama", "Nama Kelurahan harus diisi",
                          [](TfrmDataDtl &f) {
                              setValues(f, {{"idpropinsi", 32}, {"propinsi", "JAWA BARAT"}, {"idkota", 1},
                                            {"kota", "BANDUNG"}, {"idkecamatan", 1}, {"kecamatan", "COBLONG"}});
                          },
                          [](const QString &k) {
                              // The id is returned as a long long, or as a null QVariant when
                              // nothing was picked, so the string comparison with the id read from
                              // the query works.
                              TDataKelurahan r;
                              CariKelurahan(k, r);
                              return r.idKelurahan.isNull() ? QVariant() : QVariant(r.idKelurahan.toLongLong());
                          }};
        // No main-window action, so open() creates the form directly. Its pick routine takes an
        // extra empty string.
        m["tempatkerja"] = {"", "TfrmTempatKerja", [] { return new TfrmTempatKerja; }, "tempatkerja",
                            "idtempatkerja", "namatempatkerja", "Nama Perusahaan harus diisi", {},
                            [](const QString &k) { TDataTempatKerja r; CariTempatKerja(k, QString(), r); return r.id; }};
        m["pekerjaan"] = {"_Pekerjaan", "TfrmDataPekerjaan", [] { return new TfrmDataPekerjaan; }, "pekerjaan",
                          "idpekerjaan", "nama", "Nama Pekerjaan harus diisi", {},
                          [](const QString &k) { TDataPekerjaan r; CariPekerjaan(k, r); return r.id; }};
        m["bank"] = {"_Bank", "TfrmDataBank", [] { return new TfrmDataBank; }, "bank", "idbank", "nama",
                     "Nama Bank harus diisi", {},
                     [](const QString &k) { TDataBank r; CariBank(k, r); return r.id; }};
        // The rate is set before the post, so the first rule the currency reports is the name
        // rule, not requiredMessage. There is no pick routine.
        m["matauang"] = {"_MataUang", "TfrmDataMataUang", [] { return new TfrmDataMataUang; }, "matauang",
                         "kodeuang", "namauang", "Nominal kurs harus lebih dari 0",
                         [](TfrmDataDtl &f) {
                             auto &form = static_cast<TfrmDataMataUang &>(f);
                             // The code is typed in lower case through the edit box itself.
                             QTest::keyClicks(form.edtKode, "jpy");
                             form.edtKurs->setValue(Decimal::fromParts(105, 5000));
                         },
                         {}};
        // A new cash holder needs its currency.
        m["penyimpan"] = {"_Penyimpan", "TfrmDataPenyimpan", [] { return new TfrmDataPenyimpan; }, "penyimpan",
                          "idpenyimpan", "nama", "Nama/Keterangan harus diisi",
                          [](TfrmDataDtl &f) { setValues(f, {{"kodeuang", "SAR"}}); },
                          [](const QString &k) { TDataPenyimpan r; CariPenyimpan(k, r); return r.id; }};
        m["kotatujuan"] = {"_KotaTujuan", "TfrmDataKotaTujuan", [] { return new TfrmDataKotaTujuan; }, "kotatujuan",
                           "idkotatujuan", "nama", "Nama Kota tujuan perjalanan harus diisi", {},
                           [](const QString &k) { TDataKotaTujuan r; CariKotaTujuan(k, r); return r.id; }};
        m["hotel"] = {"_Hotel", "TfrmDataHotel", [] { return new TfrmDataHotel; }, "hotel", "idhotel", "nama",
                      "Nama Hotel harus diisi",
                      [](TfrmDataDtl &f) { setValues(f, {{"idkota", 1}, {"kota", "MAKKAH"}}); },
                      [](const QString &k) { TDataHotel r; CariHotel(k, r); return r.id; }};
        m["instansi"] = {"_Instansi", "TfrmDataInstansi", [] { return new TfrmDataInstansi; }, "instansi",
                         "idinstansi", "nama", "Nama Instansi harus diisi",
                         [](TfrmDataDtl &f) { setValues(f, {{"idkota", 1}, {"kota", "BANDUNG"}}); },
                         [](const QString &k) { TDataInstansi r; CariInstansi(k, r); return r.id; }};
        // syarat and maskapai have no pick routine, so the pick step is skipped for them.
        m["syarat"] = {"_Syarat", "TfrmDataSyarat", [] { return new TfrmDataSyarat; }, "syarat", "idsyarat", "nama",
                       "Nama Syarat harus diisi", {}, {}};
        m["maskapai"] = {"_Maskapai", "TfrmDataMaskapai", [] { return new TfrmDataMaskapai; }, "maskapai",
                         "idmaskapai", "namamaskapai", "Nama Maskapai harus diisi", {}, {}};
        return m;
    }();
    return all;
}

// Found by object name so one helper serves every form; it returns null when a form has no
// edtNama.
QLineEdit *nameEdit(TfrmDataDtl *form)
{
    return form->findChild<QLineEdit *>(QStringLiteral("edtNama"));
}

// The condition is pasted in as it is, so callers quote literals themselves with QuoteStr or
// SqlLiteral.
int countWhere(const QString &table, const QString &condition)
{
    return KxDB->GetValue(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), vkInteger).toInt();
}

} // namespace

class MasterFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyScreenIsRegistered();
    void addEditSearchPickDelete_data();
    void addEditSearchPickDelete();
    void openerNeedsViewRight_data();
    void openerNeedsViewRight();
    void pickNewDataStartsARow();
    void cancelledPickLeavesIdNull();
    void newProvinceTakesNextId();
    void duplicateNameKeepsTheRowInEdit();
    void cashHolderOnlyNameChanges();
    void cashHolderInAnEmployeesHand();
    void currencyRateRules();

private:
    TfrmDataDtl *open(const FormCase &c);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void MasterFormsTest::initTestCase()
{
    REQUIRE_TEST_SERVER();
    InitIconTheme();
    // Must run before any FindScreen or ScreenRegistered call.
    RegisterMasterScreens();
    m_db = CreateMasterDatabase(QStringLiteral("masterforms"));
}

void MasterFormsTest::cleanupTestCase()
{
    m_db.reset();
}

void MasterFormsTest::init()
{
    ResetMasterData(*m_db);
    m_messages = std::make_unique<MessageRecorder>();
    GrantEverything();
}

void MasterFormsTest::cleanup()
{
    CloseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    CurrentUser.clear();
}

TfrmDataDtl *MasterFormsTest::open(const FormCase &c)
{
    // No action is registered for this list, so the form is created, shown and filled directly.
    if (c.action.isEmpty()) {
        TfrmDataDtl *form = c.create();
        form->show();
        form->openList();
        return form;
    }
    // FindScreen gives a callable that opens the screen. Calling it a second time must bring back
    // the same window, or open() returns null and the caller's QVERIFY fails.
    FindScreen(c.action)();
    auto *form = qobject_cast<TfrmDataDtl *>(FindForm(c.className));
    // A second open shows the same window.
    FindScreen(c.action)();
    if (FindForm(c.className) != form)
        return nullptr;
    return form;
}

void MasterFormsTest::everyScreenIsRegistered()
{
    // Covers every action, including _Kurs and _Paspor, which have no entry in cases().
    for (const char *action : {"_KotaTujuan", "_Hotel", "_Syarat", "_Maskapai", "_Kota", "_Pekerjaan", "_Propinsi",
                               "_Kecamatan", "_Kelurahan", "_Instansi", "_MataUang", "_Penyimpan", "_Kurs", "_Bank",
                               "_Paspor"})
        QVERIFY2(ScreenRegistered(QString::fromLatin1(action)), action);
}

void MasterFormsTest::addEditSearchPickDelete_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : cases().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void MasterFormsTest::addEditSearchPickDelete()
{
    QFETCH(QString, name);
    const FormCase &c = cases()[name];
    TfrmDataDtl *form = open(c);
    QVERIFY(form);
    form->activateWindow();
    // The window must be active for Ctrl+S to reach it later.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(form->qryDaftar->isOpen());
    const int before = form->qryDaftar->recordCount();
    QLineEdit *edtNama = nameEdit(form);
    QVERIFY(edtNama);

    // Add: the name is required, the row stays being added.
    form->trigger(form->_Insert);
    QVERIFY(form->qryDaftar->isEditing());
    QVERIFY(!edtNama->isReadOnly());
    // The other fields are filled first, so the name is the only thing missing when the row is
    // posted.
    if (c.fillOther)
        c.fillOther(*form);
    form->btnPost->click();
    // matauang's requiredMessage is its rate message. Because fillOther already set a rate, the
    // name message is checked instead below.
    if (name != "matauang")
        QCOMPARE(m_messages->lastText(), c.requiredMessage);
    QVERIFY(form->qryDaftar->isEditing());
    if (name == "matauang") {
        // The currency's first rule is its name after the rate.
        QCOMPARE(m_messages->lastText(), QString("Nama Mata Uang harus diisi"));
    }
    // A quote and a backslash in the name check that the value is escaped on the way to the
    // database. The count query quotes the same text with QuoteStr.
    QTest::keyClicks(edtNama, "Uji 'Satu' \\ A");
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(countWhere(c.table, c.nameField + " = " + QuoteStr("Uji 'Satu' \\ A")), 1);
    QCOMPARE(form->qryDaftar->recordCount(), before + 1);
    QCOMPARE(form->qryDaftar->text(c.nameField), QString("Uji 'Satu' \\ A"));
    // Read after the post so ids the server assigns are visible. Text keys such as kodeuang are
    // quoted by SqlLiteral in byKey.
    const QVariant id = form->qryDaftar->value(c.keyField);
    QVERIFY(!id.isNull());
    const QString byKey = c.keyField + " = " + SqlLiteral(id);

    // Change.
    form->trigger(form->_Edit);
    QVERIFY(form->qryDaftar->isEditing());
    edtNama->clear();
    QTest::keyClicks(edtNama, "Uji Dua");
    // Ctrl+S posts the row just as btnPost does.
    QTest::keyClick(edtNama, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(KxDB->GetValue(QStringLiteral("select %1 from %2 where %3").arg(c.nameField, c.table, byKey), vkText)
                 .toString(),
             QString("Uji Dua"));

    // Search: one keyword over every column.
    form->edtKeyword->setText("uji dua");
    QTRY_COMPARE(form->qryDaftar->recordCount(), 1);
    form->edtKeyword->clear();
    // Clearing the keyword shows every row again straight away, with no wait.
    QCOMPARE(form->qryDaftar->recordCount(), before + 1);

    // Pick through the pick routine, with the keyword as search text.
    if (c.pick) {
        // The handler runs when the pick routine shows the dialog of this class modally. It checks
        // that the keyword came through and picks the single matching row.
        WhenModal(c.className, [](TfrmData *dialog) {
            QTRY_VERIFY(dialog->_Pilih->isEnabled());
            QCOMPARE(dialog->qryDaftar->recordCount(), 1);
            QCOMPARE(dialog->edtKeyword->text(), QString("Uji Dua"));
            dialog->trigger(dialog->_Pilih);
        });
        // Compared as strings because the ids are ints, long longs or text codes depending on the
        // list.
        QCOMPARE(c.pick("Uji Dua").toString(), id.toString());
    }

    // Delete, after the question.
    form->qryDaftar->locate(c.keyField, id);
    form->trigger(form->_Delete);
    // Deletion asks this question before the row is removed.
    QCOMPARE(m_messages->confirmations.last(), QString("Yakin ingin menghapus data?"));
    QCOMPARE(countWhere(c.table, byKey), 0);
    QCOMPARE(form->qryDaftar->recordCount(), before);
}

void MasterFormsTest::openerNeedsViewRight_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("menuIndex");
    // As the row names say, the kecamatan and kelurahan openers check the same index as kota.
    QTest::newRow("kota") << "_Kota" << 12;
    QTest::newRow("kecamatan by the cities") << "_Kecamatan" << 12;
    QTest::newRow("kelurahan by the cities") << "_Kelurahan" << 12;
    QTest::newRow("hotel") << "_Hotel" << 23;
    QTest::newRow("mata uang") << "_MataUang" << 31;
    QTest::newRow("propinsi") << "_Propinsi" << 53;
    QTest::newRow("passport history") << "_Paspor" << 5;
}

void MasterFormsTest::openerNeedsViewRight()
{
    QFETCH(QString, action);
    QFETCH(int, menuIndex);
    // No bits at all on the menu: the opener records an error and throws EAbort.
    GrantOnly(menuIndex, 0);
    QVERIFY_THROWS_EXCEPTION(EAbort, FindScreen(action)());
    QCOMPARE(m_messages->lastText(), QString("Anda tidak diperkenankan mengakses menu ini"));
    QCOMPARE(m_messages->messages.last().first, MessageKind::Error);
    // For _Paspor only the refusal is checked.
    if (action != "_Paspor") {
        GrantOnly(menuIndex, rmView);
        FindScreen(action)();
        auto *form = qobject_cast<TfrmData *>(QApplication::activeWindow() ? QApplication::activeWindow() : nullptr);
        Q_UNUSED(form);
        bool found = false;
        // Every visible list window is checked, and each must have Insert disabled when only view
        // is granted.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfrmData *>(w); list && list->isVisible()) {
                found = true;
                QVERIFY(!list->_Insert->isEnabled());   // view only
            }
        QVERIFY(found);
    }
}

void MasterFormsTest::pickNewDataStartsARow()
{
    // With the insert right the dialog starts a new row at once...
    WhenModal("TfrmDataBank", [](TfrmData *dialog) {
        auto *form = static_cast<TfrmDataBank *>(dialog);
        QVERIFY(form->qryDaftar->isEditing());
        QVERIFY(form->edtKeyword->text().isEmpty());
        QTest::keyClicks(form->edtNama, "BANK BARU");
        form->btnPost->click();
        QVERIFY(!form->qryDaftar->isEditing());
        form->trigger(form->_Pilih);
    });
    TDataBank bank;
    QVERIFY(CariBank(NewDataText, bank));
    QCOMPARE(bank.nama, QString("BANK BARU"));
    // The picked id matches the row the dialog just stored.
    QCOMPARE(bank.id.toInt(), KxDB->GetValue("select idbank from bank where nama='BANK BARU'", vkInteger).toInt());

    // ...without it the dialog only lists.
    GrantOnly(30, rmView);
    WhenModal("TfrmDataBank", [](TfrmData *dialog) {
        QVERIFY(!dialog->qryDaftar->isEditing());
        QVERIFY(dialog->pnlButton->isVisibleTo(dialog));
        dialog->reject();
    });
    QVERIFY(!CariBank(NewDataText, bank));
    // Without the view right the buttons are not shown at all.
    GrantOnly(30, 0);
    WhenModal("TfrmDataBank", [](TfrmData *dialog) {
        QVERIFY(!dialog->pnlButton->isVisibleTo(dialog));
        QVERIFY(dialog->btnPilih->isVisibleTo(dialog));
        dialog->reject();
    });
    // The result is not checked; only the dialog's state inside the handler matters.
    CariBank(QString(), bank);
}

void MasterFormsTest::cancelledPickLeavesIdNull()
{
    TDataKota kota;
    // Filled in beforehand to show that a cancelled pick clears the id rather than leaving it as
    // it was.
    kota.idKota = 99;
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { dialog->reject(); });
    QVERIFY(!CariKota("MEDAN", kota));
    QVERIFY(kota.idKota.isNull());
    QVERIFY(kota.namaKota.isEmpty());
    // Esc in the dialog cancels it as well.
    WhenModal("TfrmDataKota", [](TfrmData *dialog) { QTest::keyClick(dialog->edtKeyword, Qt::Key_Escape); });
    QVERIFY(!CariKota("MEDAN", kota));
    QVERIFY(kota.idKota.isNull());
}

void MasterFormsTest::newProvinceTakesNextId()
{
    auto *form = new TfrmDataPropinsi;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    // Another workstation adds a province while this one is typing.
    auto other = m_db->openSecondConnection();
    other->exec("insert into propinsi (idpropinsi, nama) values (33, 'JAWA TENGAH')");
    QTest::keyClicks(form->edtNama, "JAWA TIMUR");
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // The new row gets 34, the next id after 33, so the id is settled at post time and not when
    // the row was started.
    QCOMPARE(KxDB->GetValue("select idpropinsi from propinsi where nama='JAWA TIMUR'", vkInteger).toInt(), 34);
    QCOMPARE(form->qryDaftar->value("idpropinsi").toInt(), 34);
    form->close();
}

void MasterFormsTest::duplicateNameKeepsTheRowInEdit()
{
    auto *form = new TfrmDataKotaTujuan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    QTest::keyClicks(form->edtNama, "MAKKAH");
    form->btnPost->click();
    // A duplicate name keeps the row in edit with the name still typed, and only the original
    // MAKKAH row exists.
    QCOMPARE(m_messages->lastText(), QString("Nama Kota Tujuan MAKKAH sudah ada"));
    QVERIFY(form->qryDaftar->isEditing());
    QCOMPARE(form->edtNama->text(), QString("MAKKAH"));
    QCOMPARE(countWhere("kotatujuan", "nama='MAKKAH'"), 1);
    form->close();
}

void MasterFormsTest::cashHolderOnlyNameChanges()
{
    auto *form = new TfrmDataPenyimpan;
    form->show();
    form->openList();
    // A new cash holder: a safe by default; a bank account needs its bank.
    form->trigger(form->_Insert);
    // A new holder starts as jenis 1 with rbBrankas checked, the currency open and the bank row
    // hidden.
    QCOMPARE(form->qryDaftar->asInteger("jenis"), 1);
    QVERIFY(form->rbBrankas->isChecked());
    QVERIFY(form->cmbMataUang->isEnabled());
    QVERIFY(!form->bank.row->isVisibleTo(form));
    // Switching to rbBank sets jenis 2 and shows the bank picker.
    form->rbBank->click();
    QCOMPARE(form->qryDaftar->asInteger("jenis"), 2);
    QVERIFY(form->bank.row->isVisibleTo(form));
    QVERIFY(form->bank.button->isEnabled());
    QTest::keyClicks(form->edtNama, "Rekening SAR");
    // The currency is set straight in the row, not through cmbMataUang.
    form->qryDaftar->setValue("kodeuang", "SAR");
    form->btnPost->click();
    // A jenis 2 holder cannot be posted without a bank.
    QCOMPARE(m_messages->lastText(), QString("Nama Bank harus diisi"));
    // When the bank dialog opens, the handler picks BANK SYARIAH, the bank stored as idbank 2 in
    // the check below.
    WhenModal("TfrmDataBank", [](TfrmData *dialog) { PickRow(dialog, "nama", "BANK SYARIAH"); });
    form->bank.button->click();
    QCOMPARE(form->bank.edit->text(), QString("BANK SYARIAH"));
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    QCOMPARE(countWhere("penyimpan", "nama='Rekening SAR' and jenis=2 and idbank=2 and kodeuang='SAR'"), 1);
    QCOMPARE(form->qryDaftar->text("namajenis"), QString("Bank"));

    // Changing it: only the name is open.
    form->trigger(form->_Edit);
    QVERIFY(!form->edtNama->isReadOnly());
    // In edit mode, currency, kind and bank are locked.
    QVERIFY(!form->cmbMataUang->isEnabled());
    QVERIFY(!form->rbBrankas->isEnabled());
    QVERIFY(!form->rbBank->isEnabled());
    QVERIFY(!form->bank.button->isEnabled());
    form->edtNama->clear();
    QTest::keyClicks(form->edtNama, "Rekening Riyal");
    form->btnPost->click();
    QCOMPARE(countWhere("penyimpan", "nama='Rekening Riyal' and jenis=2 and idbank=2 and kodeuang='SAR'"), 1);
    form->close();
}

void MasterFormsTest::cashHolderInAnEmployeesHand()
{
    // The old K77 row is deleted first so the insert works even if one is left over.
    m_db->exec("delete from karyawan where kode = 'K77'");
    m_db->exec("insert into karyawan (kode, nama) values ('K77', 'ANDI LAPANGAN')");
    auto *form = new TfrmDataPenyimpan;
    form->show();
    form->openList();
    form->trigger(form->_Insert);
    QVERIFY(!form->karyawan.row->isVisibleTo(form));
    form->rbKaryawan->click();
    // jenis 3 shows the employee row and hides the bank row.
    QCOMPARE(form->qryDaftar->asInteger("jenis"), 3);
    QVERIFY(form->karyawan.row->isVisibleTo(form));
    QVERIFY(!form->bank.row->isVisibleTo(form));
    QTest::keyClicks(form->edtNama, "Kas Andi");
    form->qryDaftar->setValue("kodeuang", "IDR");
    form->btnPost->click();
    QCOMPARE(m_messages->lastText(), QString("Karyawan harus diisi"));
    WhenModal("TfrmDataKaryawan", [](TfrmData *dialog) { PickRow(dialog, "nama", "ANDI LAPANGAN"); });
    form->karyawan.button->click();
    QCOMPARE(form->karyawan.edit->text(), QString("ANDI LAPANGAN"));
    form->btnPost->click();
    QVERIFY2(!form->qryDaftar->isEditing(), qPrintable(m_messages->lastText()));
    // The employee's id comes from a subquery on kode because the inserted id is not known here.
    QCOMPARE(countWhere("penyimpan", "nama='Kas Andi' and jenis=3 and idbank is null and idkaryawan = "
                                     "(select idkaryawan from karyawan where kode = 'K77')"),
             1);
    QCOMPARE(form->qryDaftar->text("namajenis"), QString("Karyawan"));
    // Its kind and employee stay what its money was booked under.
    form->trigger(form->_Edit);
    // The kind and the employee are locked when the row is changed.
    QVERIFY(!form->rbKaryawan->isEnabled());
    QVERIFY(!form->karyawan.button->isEnabled());
    form->btnCancel->click();
    form->close();
}

void MasterFormsTest::currencyRateRules()
{
    auto *form = new TfrmDataMataUang;
    form->show();
    form->openList();
    QVERIFY(form->qryDaftar->locate("kodeuang", "USD"));
    form->trigger(form->_Edit);
    // The focus is checked on edtKode only while the window is active, because focusWidget says
    // nothing about an inactive window.
    QCOMPARE(QApplication::focusWidget() == form->edtKode || !form->isActiveWindow(), true);
    // Zero and -5 are both refused, and the row stays in edit each time.
    for (const Decimal rate : {Decimal(0), Decimal(-5)}) {
        form->edtKurs->setValue(rate);
        form->btnPost->click();
        QCOMPARE(m_messages->lastText(), QString("Nominal kurs harus lebih dari 0"));
        QVERIFY(form->qryDaftar->isEditing());
    }
    // After both refusals the stored rate is still 15000.00.
    QCOMPARE(KxDB->GetValue("select kursjual from matauang where kodeuang='USD'", vkText).toString(),
             QString("15000.00"));
    form->edtKurs->setValue(Decimal(16250));
    form->btnPost->click();
    QVERIFY(!form->qryDaftar->isEditing());
    // One rate per currency: the buying rate follows.
    QCOMPARE(KxDB->GetValue("select concat(kursjual, '/', kursbeli) from matauang where kodeuang='USD'", vkText)
                 .toString(),
             QString("16250.00/16250.00"));
    // The reference currency stays worth 1.
    QVERIFY(form->qryDaftar->locate("kodeuang", "IDR"));
    form->trigger(form->_Edit);
    // Posting IDR at 15000 still leaves both of its columns at 1.00.
    form->edtKurs->setValue(Decimal(15000));
    form->btnPost->click();
    QCOMPARE(KxDB->GetValue("select concat(kursjual, '/', kursbeli) from matauang where kodeuang='IDR'", vkText)
                 .toString(),
             QString("1.00/1.00"));
    form->close();
}

JELAVA_TEST_MAIN(MasterFormsTest)
#include "tst_masterforms.moc"
