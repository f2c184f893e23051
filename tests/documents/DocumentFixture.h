/*
 * Gives the travel-document tests one data reset, small query helpers over the global KxDB
 * connection, and input builders that fill each workflow stage with fixed, valid values. A test
 * resets with ResetDocumentData, then chains Apply, Process, Result and SerahTerima, or
 * ReadyApplication for the first three, so each stage finds the application the previous one
 * created. State, Count and Value read back what was written. Every helper goes through KxDB, so
 * its connection must be open before any of them runs.
 */
#pragma once

// What the travel-document tests share: the reference rows of the pilgrim
// tests, plus two employees, a cash holder in the reference currency (1)
// and one in dollars (2), two registrations of pilgrim 1 (10 asks for a
// passport, 11 does not) and one of pilgrim 2 (12); and the steps of the
// workflow, each through the service as the screens call it.

#include "../pilgrims/PilgrimFixture.h"
#include "Refusal.h"
#include "documents/TravelDocumentService.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QtTest>

// Lets QTest data columns hold descriptor pointers, which KindRows and the QFETCH calls in the
// tests depend on.
Q_DECLARE_METATYPE(const TTravelDocumentKind *)

inline void ResetDocumentData(TestDatabase &db)
{
    ResetPilgrimData(db);
    // With the checks off, the dependent tables can be emptied in any order. They are switched
    // back on before the inserts, so the new rows are checked.
    db.exec("set foreign_key_checks = 0");
    // Each table name is the prefix joined to the kind. For example, "pembatalan" + "paspor" gives
    // pembatalanpaspor, and the empty prefix clears the document table paspor itself: 15 tables in
    // all.
    for (const char *kind : {"paspor", "visa", "asuransi"})
        for (const char *table : {"pembatalan", "serahterima", "urus", "permohonan", ""})
            db.exec(QStringLiteral("delete from %1%2").arg(QLatin1String(table), QLatin1String(kind)));
    db.exec("delete from karyawan");
    db.exec("delete from nota");
    db.exec("set foreign_key_checks = 1");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K01', 'RINA MARLINA'), (2, 'K02', 'BUDI SANTOSO')");
    db.exec("insert into penyimpan (idpenyimpan, jenis, kodeuang, nama) values (1, 1, 'IDR', 'Kas Kantor'), "
            "(2, 2, 'USD', 'Rekening Dolar')");
    // Participant 3 gets no registration here.
    db.exec("insert into peserta (idpeserta, noktp, nama) values (3, '3273010103', 'DEWI KURNIASIH')");
    InsertPaket(db, 1, QStringLiteral("UMROH MARET"));
    InsertPendaftaran(db, 10, 1, 1);
    InsertPendaftaran(db, 11, 1, 1);
    InsertPendaftaran(db, 12, 2, 1);
    // One update covers every registration: buatpaspor is 0 only for 11 and 1 for the rest, and
    // all are marked posted.
    db.exec("update pendaftaran set buatpaspor = if(idpendaftaran = 11, 0, 1), posted = 1");
}

inline std::unique_ptr<TestDatabase> CreateDocumentDatabase(const QString &name)
{
    // Uses the same database setup as the pilgrim tests, with no separate schema step for
    // documents.
    return CreatePilgrimDatabase(name);
}

// Dereferences KxDB's FDBCon, which is the connection the Save* service calls take, so it must
// already be set.
inline TKxConnection &Db()
{
    return *KxDB->FDBCon;
}

inline QString Value(const QString &sql)
{
    return KxDB->GetValue(sql, vkText).toString();
}

// The condition is pasted into the SQL as it stands. The default "true" counts the whole table.
inline int Count(const QString &table, const QString &condition = QStringLiteral("true"))
{
    return KxDB->GetValue(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), vkInteger).toInt();
}

// The one descriptor table every stage test runs over.
inline void KindRows()
{
    // One row per registered descriptor, named by its lowerName.
    QTest::addColumn<const TTravelDocumentKind *>("kind");
    for (const TTravelDocumentKind *kind : TravelDocumentKinds())
        QTest::newRow(qPrintable(kind->lowerName)) << kind;
}


// ---- the workflow, step by step, with valid input

inline TPermohonanInput Permohonan(int idPeserta = 1, const char *biaya = "1000000", const char *dp = "300000")
{
    // The amounts go through Decimal::fromText so they stay exact. The default down payment of
    // 300000 is under the 1000000 estimate, and holder 1 is the reference-currency one.
    TPermohonanInput in;
    in.idKaryawan = 1;
    in.idPeserta = idPeserta;
    in.perkiraanBiaya = Decimal::fromText(biaya);
    in.dp = Decimal::fromText(dp);
    in.idPenyimpan = 1;
    in.tanggal = QDateTime(QDate(2025, 3, 10), QTime(9, 30));
    return in;
}

inline qint64 Apply(const TTravelDocumentKind &kind, TPermohonanInput in = Permohonan())
{
    // Only the new application's id is kept from the saved result.
    return SavePermohonan(Db(), kind, in).id;
}

inline TUrusInput Urus(qint64 id)
{
    // Uses employee 2, a day after the application date.
    TUrusInput in;
    in.idPermohonan = id;
    in.idKaryawan = 2;
    in.keteranganMasuk = QStringLiteral("Diserahkan ke kantor imigrasi");
    in.tanggal = QDateTime(QDate(2025, 3, 11), QTime(10, 0));
    return in;
}

inline void Process(const TTravelDocumentKind &kind, qint64 id)
{
    SaveUrus(Db(), kind, Urus(id));
}

inline THasilInput Hasil(qint64 id, const QString &nota = QStringLiteral("NT-001"), const QDate &issued = QDate(2025, 3, 20))
{
    // Fills every document field, including provider. The nota parameter lets a test give each
    // result a distinct note number.
    THasilInput in;
    in.idPermohonan = id;
    in.nomorNota = nota;
    in.idKaryawan2 = 1;
    in.biaya = Decimal::fromText("450000");
    in.idPenyimpan = 1;
    in.tglKeluar = QDateTime(QDate(2025, 3, 21), QTime(14, 0));
    in.keteranganKeluar = QStringLiteral("Sudah jadi");
    in.dokumen.nama = QStringLiteral("AHMAD FAUZI");
    in.dokumen.nomor = QStringLiteral("C1234567");
    in.dokumen.tanggal = issued;
    in.dokumen.idKota = 1;
    in.dokumen.provider = QStringLiteral("PT Asuransi Amanah");
    return in;
}

inline TSavedTravelDocument Result(const TTravelDocumentKind &kind, THasilInput in)
{
    return SaveHasil(Db(), kind, in);
}

inline TSerahTerimaInput SerahTerima(qint64 id, const char *total = "1000000")
{
    // The default total equals the default estimate of 1000000.
    TSerahTerimaInput in;
    in.idPermohonan = id;
    in.idKaryawan = 1;
    in.biaya = Decimal::fromText(total);
    in.diterimaOleh = QStringLiteral("AHMAD FAUZI");
    in.idPenyimpan = 1;
    in.tanggal = QDateTime(QDate(2025, 3, 25), QTime(11, 0));
    return in;
}

// An application carried to "Sudah jadi".
inline qint64 ReadyApplication(const TTravelDocumentKind &kind, TPermohonanInput in = Permohonan(),
                               const QString &nota = QStringLiteral("NT-001"))
{
    // The order is required, because each stage needs the previous stage's row. The chain stops
    // before handover.
    const qint64 id = Apply(kind, in);
    Process(kind, id);
    Result(kind, Hasil(id, nota));
    return id;
}

inline int State(const TTravelDocumentKind &kind, qint64 id)
{
    // Adding 0 makes MySQL return the status column's numeric value instead of its label, so it
    // can be compared with the as... constants.
    return KxDB->GetValue(QStringLiteral("select statuspermohonan+0 from %1 where %2 = %3")
                              .arg(kind.applicationTable, kind.keyColumn)
                              .arg(id),
                          vkInteger)
        .toInt();
}
