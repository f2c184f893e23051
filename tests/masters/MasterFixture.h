#pragma once

// What the tests of the reference data share: a database with the whole
// schema and a few regions, room types, destination cities, currencies
// and one participant; a user with every right; and a way to act on the
// pick dialog that a call under test shows modally.

#include "TestDatabase.h"
#include "forms/FormData.h"
#include "schema/SchemaSetup.h"
#include "units/CurrentUser.h"
#include "units/KxDataset.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

// The reference rows every test starts from; the tables are emptied first.
inline void ResetMasterData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"propinsi", "kota", "kotakab", "kecamatan", "kelurahan", "tipekamar", "kotatujuan",
                              "hotel", "hotelruang", "matauang", "penyimpan", "bank", "peserta", "paspor", "visa",
                              "instansi", "syarat", "maskapai", "pekerjaan", "tempatkerja"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("set foreign_key_checks = 1");
    db.exec("insert into propinsi (idpropinsi, nama) values (11, 'ACEH'), (12, 'SUMATERA UTARA'), "
            "(32, 'JAWA BARAT')");
    db.exec("insert into kota (idkota, nama, idpropinsi) values (1, 'BANDUNG', 32), (2, 'BOGOR', 32), "
            "(3, 'MEDAN', 12), (4, 'BANDA ACEH', 11), (5, 'BINJAI', 12)");
    db.exec("insert into kotakab (idkota, nama, idpropinsi) select idkota, nama, idpropinsi from kota");
    db.exec("insert into kecamatan (idkecamatan, idkota, nama) values (1, 1, 'COBLONG'), (2, 1, 'SUKAJADI'), "
            "(3, 3, 'MEDAN BARU')");
    db.exec("insert into kelurahan (idkelurahan, idkecamatan, nama) values (1, 1, 'DAGO'), (2, 1, 'LEBAK SILIWANGI'), "
            "(3, 2, 'PASTEUR')");
    db.exec("insert into tipekamar (idtipekamar, nama, jmlbed) values (1, 'Double', 2), (2, 'Triple', 3), "
            "(3, 'Quad', 4)");
    db.exec("insert into kotatujuan (idkotatujuan, nama) values (1, 'MAKKAH'), (2, 'MADINAH')");
    db.exec("insert into matauang (kodeuang, namauang, acuan, kursbeli, kursjual) values "
            "('IDR', 'Indonesia Rupiah', 1, 1, 1), ('USD', 'US Dollar', 0, 15000, 15000), "
            "('SAR', 'Saudi Riyal', 0, 4000, 4000)");
    db.exec("insert into bank (idbank, nama) values (1, 'BANK MANDIRI'), (2, 'BANK SYARIAH')");
    db.exec("insert into peserta (idpeserta, noktp, nama) values (1, '3273010101', 'AHMAD FAUZI'), "
            "(2, '3273010102', 'SITI AMINAH')");
}

// A database with the whole schema, made once per test program (making it
// takes seconds); each test then starts from ResetMasterData.
inline std::unique_ptr<TestDatabase> CreateMasterDatabase(const QString &name)
{
    auto db = std::make_unique<TestDatabase>(name);
    Schema::createMainObjects(db->connection());
    Schema::emptyAndSeed(db->connection());
    return db;
}

inline void GrantEverything()
{
    CurrentUser.clear();
    CurrentUser.userId = 1;
    CurrentUser.displayName = QStringLiteral("Penguji");
    CurrentUser.rights.fill(31);
}

inline void GrantOnly(int menuIndex, quint8 bits)
{
    GrantEverything();
    CurrentUser.rights.fill(0);
    CurrentUser.rights[std::size_t(menuIndex)] = bits;
}

// Runs act on the next modal window of the class as soon as it shows;
// after five seconds without one, whatever modal window is open is
// rejected so that the test fails instead of hanging.
template <class Dialog>
void WhenModalDialog(const QString &className, std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, className, act, clock] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && QLatin1String(dialog->metaObject()->className()) == className) {
            timer->stop();
            timer->deleteLater();
            QPointer<Dialog> guard(dialog);
            act(dialog);
            if (guard && guard->isVisible())
                guard->reject();
            return;
        }
        if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start();
}

// The same for the list forms in pick mode.
inline void WhenModal(const QString &className, std::function<void(TfrmData *)> act)
{
    WhenModalDialog<TfrmData>(className, std::move(act));
}

// Picks the row whose column has the value in the dialog (or cancels it
// when the value is empty).
inline void PickRow(TfrmData *form, const QString &column, const QString &value)
{
    if (value.isEmpty() || !form->qryDaftar->locate(column, value)) {
        form->reject();
        return;
    }
    form->trigger(form->_Pilih);
}
