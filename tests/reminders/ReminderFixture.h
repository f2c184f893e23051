#pragma once

// What the reminder and overview tests share: the registration fixture
// (pilgrims 1 and 2, package 1 "UMROH MARET" in USD departing 2027-03-01
// and back 2027-03-12, package 2 "UMROH RUPIAH" departing 2027-04-01,
// USD at 15,000, cash holders) and small rows written straight into the
// tables, so that each case states exactly the balance, dates and
// documents it is about.

#include "../registration/RegistrationFixture.h"
#include "TestMain.h"
#include "reminders/Overview.h"
#include "reminders/ReminderMessage.h"
#include "reminders/Reminders.h"

#include <QTest>

// The registration data and what the reminder cases add besides
// (applications, medical checks, passports).
inline void ResetReminderData(TestDatabase &db)
{
    db.exec("set foreign_key_checks = 0");
    for (const char *table : {"permohonanvisa", "permohonanasuransi", "cekmedis", "paspor"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    db.exec("set foreign_key_checks = 1");
    ResetRegistrationData(db);
}

inline std::unique_ptr<TestDatabase> CreateReminderDatabase(const QString &name)
{
    auto db = CreateRegistrationDatabase(name);
    ResetReminderData(*db);
    return db;
}

// The payment deadline setting ("BatasPelunasan"); empty text: not set.
inline void SetBatasPelunasan(TestDatabase &db, const QString &days)
{
    db.exec(QStringLiteral("insert into setting (nama, nilai) values ('aplikasi', concat('Akuntansi', char(127), 'x', char(13), char(10), "
                           "'BatasPelunasan', char(127), '%1', char(13), char(10))) on duplicate key update nilai = values(nilai)")
                .arg(days));
}

// A registration written as it is stored: pilgrim, package, and its
// balance rows "USD 2050 0 0; IDR 1500000 0 0" (owed, paid, held).
inline qint64 ReminderRegistration(TestDatabase &db, qint64 id, int idPeserta, int idPaket, const QString &balance,
                                   const QString &extra = QString())
{
    db.exec(QStringLiteral("insert into pendaftaran (idpendaftaran, nomor, tanggal, idpeserta, idkaryawan, iduser, idpakettravel, "
                           "blnthnberangkat, kodeuangpaket, kurspaket, biayapaket) values (%1, 'D%2', '2026-12-01 09:00:00', %3, 1, 1, "
                           "%4, '2027-03-01', 'USD', 15000, 2000)")
                .arg(id)
                .arg(id, 8, 10, QLatin1Char('0'))
                .arg(idPeserta)
                .arg(idPaket));
    for (const QString &row : balance.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = row.trimmed().split(QLatin1Char(' '));
        db.exec(QStringLiteral("insert into pendaftarbiaya (idpendaftaran, kodeuang, biaya, bayar, titipan, kursawal) "
                               "values (%1, '%2', %3, %4, %5, 1)")
                    .arg(id)
                    .arg(p.value(0), p.value(1), p.value(2), p.value(3)));
    }
    if (!extra.isEmpty())
        db.exec(QStringLiteral("update pendaftaran set %1 where idpendaftaran = %2").arg(extra).arg(id));
    return id;
}

// Every right, as the administrator has them.
inline TReminderQuery ReminderQueryOn(const QDate &day)
{
    TReminderQuery q;
    q.tanggal = day;
    q.rights = CurrentUser.rights;
    return q;
}

// The lines of one `jenis`, "idpendaftaran:hari" each, joined by ",".
inline QString LinesOf(const std::vector<TReminderLine> &lines, const QString &jenis = QString())
{
    QStringList out;
    for (const TReminderLine &l : lines)
        if (jenis.isEmpty() || l.jenis == jenis)
            out << QStringLiteral("%1:%2").arg(l.idPendaftaran ? l.idPendaftaran : (l.idPaketTravel ? l.idPaketTravel : l.idBarang)).arg(l.hari);
    return out.join(QLatin1Char(','));
}
