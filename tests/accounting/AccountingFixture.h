/*
 * Builds the shared ground for the accounting tests. AccountingDatabases creates the main test
 * database through CreateMasterDatabase, creates a separate accounting database beside it, and
 * repoints the global accounting connection KxDB->FAkCon at that database. Before each test,
 * ResetAccountingData restores a fixed set of reference rows, empties the source tables and the
 * journals, and calls FillAccountSettings to write every FixtureAccounts entry into settingakun.
 * The Insert helpers write source rows straight through SQL. JournalLines, JournalHeader,
 * JournalImbalance and SourceState read the outcome back as compact text or numbers for
 * comparison. An AccountingDatabases must exist before any reset or read helper runs, because
 * these helpers go through the connections it opens.
 */
#pragma once

// What the accounting tests share: a main database with the whole schema
// and an accounting stand-in of its own on the test server (the accounting
// connection KxDB->FAkCon points at it), cash holders with and without an
// account, packages of each kind, a partner, every account setting filled
// for the reference currency and for the receivables and deposits in
// foreign currencies, and ways to read a journal as the bookkeeper sees it.

#include "../masters/MasterFixture.h"
#include "accounting/AccountSettings.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/SqlLiterals.h"

#include <QCoreApplication>
#include <QStringList>

// The accounts the fixture gives each setting (for IDR unless a currency is
// named).
struct TFixtureAccount
{
    // Value of settingakun.idsetting. The list uses 1 to 34, and a setting appears once for each
    // currency it has a row for.
    int setting;
    const char *currency;
    const char *account;
};

// Returns a function-local static, built on the first call and shared by reference. It has 41
// entries: the 34 IDR rows, USD and SAR for settings 2, 7 and 31, and USD for setting 10. The USD
// row of setting 10 reuses the IDR account.
inline const std::vector<TFixtureAccount> &FixtureAccounts()
{
    static const std::vector<TFixtureAccount> accounts{
        {1, "IDR", "4101"},  {2, "IDR", "1201"},  {2, "USD", "1202"},  {2, "SAR", "1203"},  {3, "IDR", "4104"},
        {4, "IDR", "5101"},  {5, "IDR", "2101"},  {6, "IDR", "4103"},  {7, "IDR", "1211"},  {7, "USD", "1212"},
        {7, "SAR", "1213"},  {8, "IDR", "4105"},  {9, "IDR", "5102"},  {10, "IDR", "2102"}, {10, "USD", "2102"},
        {11, "IDR", "4109"}, {12, "IDR", "5109"}, {13, "IDR", "5103"}, {14, "IDR", "4108"}, {15, "IDR", "4106"},
        {16, "IDR", "1221"}, {17, "IDR", "5104"}, {18, "IDR", "5106"}, {19, "IDR", "4107"}, {20, "IDR", "1222"},
        {21, "IDR", "5105"}, {22, "IDR", "5107"}, {23, "IDR", "4102"}, {24, "IDR", "5108"}, {25, "IDR", "4110"},
        {26, "IDR", "1223"}, {27, "IDR", "5110"}, {28, "IDR", "5111"}, {29, "IDR", "5112"}, {30, "IDR", "1231"},
        {31, "IDR", "2111"}, {31, "USD", "2112"}, {31, "SAR", "2113"}, {32, "IDR", "4111"}, {33, "IDR", "1224"},
        {34, "IDR", "2121"},
    };
    return accounts;
}

// The test database plus its accounting stand-in, dropped with it.
class AccountingDatabases
{
public:
    // The main database is built first, because the accounting name is derived from its name by
    // appending _ak. A main database named x gives x_ak.
    explicit AccountingDatabases(const QString &name)
        : main(CreateMasterDatabase(name))
    {
        accountingName = main->name() + QStringLiteral("_ak");
        // DROP and CREATE DATABASE act on the server rather than inside either database, so they
        // run on a second connection taken from the main database.
        auto server = main->openSecondConnection();
        // Dropping first lets a run that follows an interrupted one start from an empty accounting
        // database instead of meeting an existing name.
        server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(accountingName)));
        Schema::createAccountingDatabase(*server, accountingName);
        // The global accounting connection is closed before its fields change, so the next open
        // uses the test server and the new database. AkDb, the journal readers and
        // ResetAccountingData all rely on this.
        TKxConnection *ak = KxDB->FAkCon;
        ak->close();
        ak->HostName = TestDatabase::host();
        ak->Port = TestDatabase::port();
        ak->User = TestDatabase::user();
        ak->Password = TestDatabase::password();
        ak->Database = accountingName;
        ak->open();
    }
    // Closes the global accounting connection before dropping its database. Every exception is
    // swallowed so a failed cleanup cannot escape a destructor. The member main is destroyed only
    // after this body has run.
    ~AccountingDatabases()
    {
        try {
            KxDB->FAkCon->close();
            auto server = main->openSecondConnection();
            server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdent(accountingName)));
        } catch (...) {
        }
    }

    // Another workstation's accounting connection.
    std::unique_ptr<TKxConnection> openAccounting() const
    {
        // Returns a separate connection to the same accounting database, owned by the caller
        // through the unique_ptr. A test can act as a second workstation with it without touching
        // KxDB->FAkCon.
        auto con = std::make_unique<TKxConnection>();
        con->HostName = TestDatabase::host();
        con->Port = TestDatabase::port();
        con->User = TestDatabase::user();
        con->Password = TestDatabase::password();
        con->Database = accountingName;
        con->open();
        return con;
    }

    std::unique_ptr<TestDatabase> main;
    // The main database name plus _ak. It is passed to every command-line run and used to point
    // the global connection back at the test database.
    QString accountingName;
};

inline TKxConnection &MainDb() { return *KxDB->FDBCon; }
inline TKxConnection &AkDb() { return *KxDB->FAkCon; }

// Reads only the first column of the first row. A query that returns no row gives a null QString.
inline QString Value(TKxConnection &con, const QString &sql)
{
    const auto row = con.select(sql);
    return row->isEmpty() ? QString() : row->text(0);
}

// QString::toInt gives 0 for empty or non-numeric text, so a query that returns no row reads the
// same as a count of zero.
inline int Count(TKxConnection &con, const QString &sql)
{
    return Value(con, sql).toInt();
}

// Every account setting filled (FixtureAccounts), the reference currency
// IDR, USD and SAR beside it.
inline void FillAccountSettings(TestDatabase &db)
{
    // Emptying the table first removes rows an earlier test added or changed, such as a new
    // currency or an emptied account. Each test then sees only the seeded rows plus the fixture
    // accounts.
    db.exec("delete from settingakun");
    // The seed creates rows with their names. The loop after it only sets accounts, and inserts a
    // row wherever the seed made none for that setting and currency.
    SeedAccountSettings(db.connection());
    // The upsert keeps the name of an existing row and changes only kodeakun. AccountSettingName
    // supplies the name only when the row is new.
    for (const TFixtureAccount &a : FixtureAccounts())
        db.exec(QStringLiteral("insert into settingakun (idsetting, kodeuang, nama, kodeakun) values (%1, '%2', %3, '%4') "
                               "on duplicate key update kodeakun = values(kodeakun)")
                    .arg(a.setting)
                    .arg(QLatin1String(a.currency), QuoteStr(AccountSettingName(a.setting)), QLatin1String(a.account)));
}

// The reference rows of every posting test, the source tables emptied and
// the accounting stand-in without journals (its numbers from 1 again).
inline void ResetAccountingData(TestDatabase &db)
{
    // The reset runs with administrator rights, and ResetMasterData restores the shared master
    // rows before the tables below are rebuilt.
    ActAsAdministrator();
    ResetMasterData(db);
    // Foreign-key checks are off while tables are emptied and refilled in an order that ignores
    // their references. They are switched back on before the settings are filled.
    db.exec("set foreign_key_checks = 0");
    for (const char *table :
         {"pendaftaran", "pendaftarbiaya", "pendaftarbiayalain", "pendaftarbayar", "pendaftarbayardtl", "pembatalan",
          "booking", "bookingbayar", "bookingbayardtl", "permohonanpaspor", "uruspaspor", "serahterimapaspor",
          "permohonanvisa", "urusvisa", "serahterimavisa", "bayarbiaya", "bayarperjamaah", "biayaluar", "feemarketing",
          "feemarketingdtl", "pakettravel", "jnspaket", "agen", "karyawan", "permohonanasuransi", "urusasuransi",
          "serahterimaasuransi", "pembatalanpaspor", "pembatalanvisa", "pembatalanasuransi", "layanan", "layananbeli",
          "lananandeposit", "tabunganpeserta", "cekmedis", "agendeposit"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    // A single employee with id 1 is linked to user 1. Every row the Insert helpers write with
    // idkaryawan 1 and iduser 1 therefore resolves to this cashier.
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K001', 'RINA KASIR')");
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    // Holders 1 and 2 have accounts in IDR and USD, holder 4 is an IDR bank, and holder 3 has a
    // null account. Tests count three IDR holders (1, 3 and 4) and expect any posting through
    // holder 3 to be refused.
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama, kodeakun) values "
            "(1, 1, 'IDR', 'Kas Rupiah', '1101'), (2, 1, 'USD', 'Kas Dolar', '1102'), "
            "(3, 3, 'IDR', 'Kas Tanpa Akun', null), (4, 2, 'IDR', 'Bank Rupiah', '1111')");
    // The jenis values are lower case, padded mixed case and null, so code that reads jenis meets
    // each of these forms.
    db.exec("insert into jnspaket (idjnspaket, nama, jenis) values (1, 'Umroh Reguler', 'umroh'), "
            "(2, 'Haji Plus', ' Haji '), (3, 'Tour Turki', null)");
    // All three packages are priced in USD.
    db.exec("insert into pakettravel (idpakettravel, nama, kodeuang, harga, idjnspaket, quota) values "
            "(1, 'UMROH RAMADHAN', 'USD', 2500, 1, 45), (2, 'HAJI PLUS 2026', 'USD', 12000, 2, 45), "
            "(3, 'TOUR TURKI', 'USD', 1500, 3, 30)");
    db.exec("insert into agen (idagen, kode, nama, idjnsagen) values (30, 'M030', 'PT MITRA AMANAH', 1)");
    db.exec("set foreign_key_checks = 1");
    FillAccountSettings(db);
    // Journals live in the accounting database, so they are cleared through the global accounting
    // connection. Detail lines are deleted before their headers.
    TKxConnection &ak = *KxDB->FAkCon;
    ak.exec("delete from ak_jurnal_detail");
    ak.exec("delete from ak_jurnal");
    ak.exec("delete from ak_set_akun");
    // Zeroing the ak_kode counters makes numbering start again, which is why the first posting of
    // every test expects JU00000001.
    ak.exec("update ak_kode set nomor = 0");
    // Adds one ak_set_akun row for the current year by the server's clock, with a cash account.
    ak.exec("insert into ak_set_akun (tahun, akun_kas) values (year(now()), '1101')");
}

// ---- source rows as the business screens leave them

inline void InsertPendaftaran(TestDatabase &db, int id, int idPeserta, int idPaket, const char *biayapaket,
                              const char *kurspaket, const char *idagen = "null", int posted = 0)
{
    // The nomor is D followed by the id, so 21 gives D21. The date and the package currency USD
    // are fixed. biayapaket, kurspaket and idagen are pasted in unquoted, so they must be valid
    // SQL literals such as a number or null.
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, tanggal, nomor, idpeserta, idkaryawan, iduser, "
                           "idpakettravel, blnthnberangkat, kodeuangpaket, kurspaket, biayapaket, idagen, posted) "
                           "values (%1, '2026-03-02 09:15:00', 'D%1', %2, 1, 1, %3, '2026-06-01', 'USD', %4, %5, %6, %7)")
                .arg(id)
                .arg(idPeserta)
                .arg(idPaket)
                .arg(QLatin1String(kurspaket), QLatin1String(biayapaket), QLatin1String(idagen))
                .arg(posted));
}

inline void InsertPembayaran(TestDatabase &db, int id, int idPendaftaran, int seq, const char *kodeuang,
                             const char *kurs, const char *nominal, int idPenyimpan, const char *selisih = "0",
                             const char *kodeuangselisih = "null")
{
    // INSERT ... SELECT copies idpeserta from the registration, so nothing is inserted when
    // idPendaftaran has no row. The nomor is A followed by the id, so 101 gives A101. The date is
    // the same for every payment.
    db.exec(QStringLiteral("insert into pendaftarbayar (idpendaftarbayar, idpendaftaran, seq, idpeserta, nomor, "
                           "tanggal, idkaryawan, iduser, kodeuang, kurs, nominal, idpenyimpan, selisihkurs, "
                           "kodeuangselisih) select %1, %2, %3, idpeserta, 'A%1', '2026-03-05 10:00:00', 1, 1, '%4', "
                           "%5, %6, %7, %8, %9 from pendaftaran where idpendaftaran = %2")
                .arg(id)
                .arg(idPendaftaran)
                .arg(seq)
                .arg(QLatin1String(kodeuang), QLatin1String(kurs), QLatin1String(nominal))
                .arg(idPenyimpan)
                .arg(QLatin1String(selisih),
                     QLatin1String(kodeuangselisih) == QLatin1String("null")
                         ? QStringLiteral("null")
                         : QStringLiteral("'%1'").arg(QLatin1String(kodeuangselisih))));
}

inline void InsertPembayaranDtl(TestDatabase &db, int id, const char *kodeuang, const char *kurs, const char *bayarkan,
                                const char *titipkan = "0")
{
    // Writes one detail line per call, in the payment's currency and rate as given. titipkan
    // defaults to 0.
    db.exec(QStringLiteral("insert into pendaftarbayardtl (idpendaftarbayar, kodeuang, kurs, bayarkan, titipkan) "
                           "values (%1, '%2', %3, %4, %5)")
                .arg(id)
                .arg(QLatin1String(kodeuang), QLatin1String(kurs), QLatin1String(bayarkan), QLatin1String(titipkan)));
}

// ---- what the accounting database holds

// The lines of a journal, one text per line in account order:
// "account D=debit K=credit N=nominal R=rate CUR".
inline QStringList JournalLines(const QString &nojurnal)
{
    // The left join keeps a detail line whose currency id has no ak_matauang row, and such a line
    // gets an empty currency text. Ordering by account and then currency makes the list
    // deterministic for comparisons.
    const auto rows = KxDB->FAkCon->select(
        QStringLiteral("select d.kodeakun, d.jumlah_debit, d.jumlah_kredit, d.nominal, d.kurs, m.kodeuang "
                       "from ak_jurnal_detail d left join ak_matauang m on m.idmatauang = d.idmatauang "
                       "where d.nojurnal = %1 order by d.kodeakun, m.kodeuang")
            .arg(QuoteStr(nojurnal)));
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r)
        lines << QStringLiteral("%1 D=%2 K=%3 N=%4 R=%5 %6")
                     .arg(rows->textAt(r, 0), rows->decimalAt(r, 1).toString(), rows->decimalAt(r, 2).toString(),
                          rows->decimalAt(r, 3).toString(), rows->decimalAt(r, 4).toString(), rows->textAt(r, 5));
    return lines;
}

// "nama_transaksi|notrans|nobukti|tanggal" of a journal, empty without one.
inline QString JournalHeader(const QString &nojurnal)
{
    // The date is cut to minutes. A missing journal gives an empty string through Value.
    return Value(*KxDB->FAkCon,
                 QStringLiteral("select concat(nama_transaksi, '|', notrans, '|', nobukti, '|', "
                                "date_format(tanggal, '%Y-%m-%d %H:%i')) from ak_jurnal where nojurnal = %1")
                     .arg(QuoteStr(nojurnal)));
}

// Debits minus credits of a journal (0 when it balances).
inline Decimal JournalImbalance(const QString &nojurnal)
{
    // coalesce turns the NULL sum of a journal with no detail lines into 0, so an absent journal
    // also reads as balanced.
    const auto row = KxDB->FAkCon->select(
        QStringLiteral("select coalesce(sum(jumlah_debit) - sum(jumlah_kredit), 0) from ak_jurnal_detail "
                       "where nojurnal = %1")
            .arg(QuoteStr(nojurnal)));
    return row->decimalAt(0, 0);
}

// "posted/nojurnal" of a source row.
inline QString SourceState(const QString &table, const QString &condition)
{
    // A row never posted reads 0/ and a posted one reads, for example, 1/JU00000001. Both table
    // and condition are pasted in verbatim.
    return Value(*KxDB->FDBCon, QStringLiteral("select concat(coalesce(posted, 0), '/', coalesce(nojurnal, '')) from %1 "
                                               "where %2")
                                    .arg(table, condition));
}
