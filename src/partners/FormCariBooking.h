#pragma once

#include "forms/FormData.h"
#include "units/Decimal.h"

#include <QDate>
#include <QVariant>

// The picked booking with its package, partner and remaining quotas; an
// empty idbooking when nothing was picked.
struct TCariBooking
{
    QVariant idbooking;
    QVariant idpakettravel;
    QVariant idjnspaket;
    QVariant idagen;
    QVariant idkaryawan;
    QString namapaket, deskripsi, jnspaket, lamawaktu;
    QString kodeuang, kodeuangtitipan;
    QString namaagen, alamatagen;
    Decimal biayapaket;
    Decimal kurs;
    QDate blnthnberangkat;
    QDate rencanaberangkat;
    int bulanke = 0;
    int sisakuotapendafatarbiasa = 0;
    int sisakuotapendafatarpembimbing = 0;
};

// "Cari Data Booking": the bookings with their package and partner.
class TfrmCariBooking : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmCariBooking(const QString &condition, QWidget *parent = nullptr);
    static QString ListSql(const QString &condition);
};

// Picks a booking; the condition is appended to the statement
// (" AND b.lunas=0 AND (a.idagen IS NOT NULL) ").
TCariBooking CariBooking(const QString &condition, const QString &searchText);
