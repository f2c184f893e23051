#pragma once

// What the schedule, departure, rooming and manifest tests share: the
// pilgrim fixture plus an employee, hotels in Makkah and Madinah, a
// package with its departure and return airlines, the manifest column
// catalogue with the kinds "Visa" and "Tiket", and registrations made by
// SQL (the registration screens are not needed for these tests).

#include "CountRows.h"
#include "../pilgrims/PilgrimFixture.h"
#include "schema/SchemaUpgrade.h"
#include "units/KxDB.h"

#include <QDate>
#include <QStringList>

constexpr int PaketUmroh = 10;

inline void ResetDepartureData(TestDatabase &db)
{
    ResetPilgrimData(db);
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"roominglist", "manifestdtl", "manifest", "jadwal", "jadwalhotel", "pendaftarwaris",
                              "karyawan"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("set foreign_key_checks = 1");
    db.exec("insert into karyawan (idkaryawan, kode, nama) values (1, 'K001', 'RINA PETUGAS')");
    db.exec("update user set idkaryawan = 1 where iduser = 1");
    db.exec("insert into hotel (idhotel, nama, idkota) values (1, 'HILTON MAKKAH', 1), (2, 'PULLMAN ZAMZAM', 1), "
            "(3, 'MOVENPICK MADINAH', 2)");
    InsertPaket(db, PaketUmroh, QStringLiteral("UMROH MARET"));
    db.exec(QStringLiteral("insert into pakettravelmaskapai (idpakettravel, idmaskapai, status, transit) values "
                           "(%1, 1, 'berangkat', 0), (%1, 3, 'berangkat', 1), (%1, 2, 'pulang', 0)")
                .arg(PaketUmroh));
}

// The manifest catalogue and kinds as the login upgrade leaves them.
inline void EnsureManifestKinds(TestDatabase &db)
{
    Schema::runLoginUpgrade(db.connection());
}

// A pilgrim with birth date and gender (1 man, 2 woman) and a registration
// of the package; with a passport the registration is ready for manifests.
inline void InsertJamaah(TestDatabase &db, int id, const QString &nama, int idPaket, int gender, const QDate &lahir,
                         bool paspor = true, int idTipeKamar = 2)
{
    db.exec(QStringLiteral("insert into peserta (idpeserta, noktp, nama, tgllahir, jnskelamin, idkotalahir) "
                           "values (%1, 'KTP%1', '%2', '%3', %4, 1)")
                .arg(id)
                .arg(nama, lahir.toString(Qt::ISODate))
                .arg(gender));
    InsertPendaftaran(db, id, id, idPaket);
    db.exec(QStringLiteral("update pendaftaran set idtipekamar = %1, hubungan = 'SENDIRI' where idpendaftaran = %2")
                .arg(idTipeKamar)
                .arg(id));
    if (paspor) {
        db.exec(QStringLiteral("insert into paspor (idpaspor, idpeserta, tanggal, nomor, tglberlaku, nama, idkota) "
                               "values (%1, %1, '2024-01-10', 'C%1', '2029-01-10', '%2', 2)")
                    .arg(id)
                    .arg(nama));
        db.exec(QStringLiteral("update pendaftaran set idpaspor = %1, statuspaspor = 1 where idpendaftaran = %1").arg(id));
    }
}

// The nights of a package: per night its date and hotel.
inline void InsertNights(TestDatabase &db, int idPaket, const QList<QPair<QDate, int>> &nights)
{
    int idx = 0;
    for (const auto &[date, hotel] : nights)
        db.exec(QStringLiteral("insert into jadwalhotel (idpakettravel, idx, tanggal, idhotel, idkota) "
                               "select %1, %2, '%3', idhotel, idkota from hotel where idhotel = %4")
                    .arg(idPaket)
                    .arg(++idx)
                    .arg(date.toString(Qt::ISODate))
                    .arg(hotel));
}

// The rows of a query, each as its columns joined by ":", joined by " ".
inline QString Rows(const QString &sql)
{
    const auto rows = KxDB->OpenReadOnlyQuery(sql);
    QStringList lines;
    for (int r = 0; r < rows->recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < rows->fieldCount(); ++c)
            values << rows->textAt(r, c);
        lines << values.join(QLatin1Char(':'));
    }
    return lines.join(QLatin1Char(' '));
}

#include "RowLockWait.h"
#include "units/KxErrors.h"

#include <functional>
#include <thread>

// Waits (up to 20 s) until the connection's transaction waits for a row
// lock; false when it never did.
inline bool WaitForLockWait(qint64 connectionId) { return WaitForRowLock(*KxDB->FDBCon, connectionId); }

inline qint64 ConnectionId(TKxConnection &connection)
{
    return connection.select(QStringLiteral("select connection_id()"))->valueAt(0, 0).toLongLong();
}

// A save killed while it waits on a row lock: `lockSql` (a SELECT ... FOR
// UPDATE) runs in a transaction of a second workstation; `work` runs on a
// third connection in a thread of its own; once the server reports it
// waiting for that lock its connection is killed. Returns the error the
// work ended with (empty when it ended without one, or never waited).
inline QString KillWhileWaiting(TestDatabase &db, const QString &lockSql,
                                const std::function<void(TKxConnection &)> &work, bool *waited = nullptr)
{
    auto blocker = db.openSecondConnection(TestDatabase::Server::Same);
    blocker->startTransaction();
    blocker->select(lockSql);
    auto worker = db.openSecondConnection(TestDatabase::Server::Same);
    const qint64 workerId = ConnectionId(*worker);
    QString error;
    std::thread thread([&] {
        try {
            work(*worker);
        } catch (const std::exception &e) {
            error = ExceptionText(e);
            if (error.isEmpty())
                error = QStringLiteral("error");
        }
    });
    const bool waiting = WaitForLockWait(workerId);
    KxDB->FDBCon->exec(QStringLiteral("kill connection %1").arg(workerId));
    thread.join();
    blocker->rollback();
    if (waited)
        *waited = waiting;
    return error;
}
