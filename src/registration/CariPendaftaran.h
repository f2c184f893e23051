#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The registration a user picked from "Cari Data Pendaftaran"; id is null
// when nothing was picked.
struct TCariPendaftaran
{
    QVariant id;                 // idpendaftaran
    QString nomor;
    QDateTime tanggal;
    QVariant idPeserta;
    QString namaPeserta;
    QString alamatPeserta;
    QVariant idKaryawan;
    QString namaPaket;
    QDate blnThnBerangkat;
    QString kodeUangPaket;
    Decimal biayaPaket;
    Decimal kursPaket;
    Decimal kursJual;            // today's selling rate of the package currency
    QVariant idAgen;
    QString namaAgen;
    QString alamatAgen;

    bool assigned() const { return !id.isNull(); }
};

// The registration picker of the payment, cancellation and follow-up
// screens: the registrations that meet the extra condition (SQL appended to
// "where true", over `pendaftaran` p, e.g. " and p.batal=0"), the keyword
// box preset with the search text and the list searched at once when it is
// not empty. Needs the view right of the registration menu for its tool
// buttons.
TCariPendaftaran CariPendaftaran(const QString &extraCondition, const QString &searchText);
bool CariPendaftaran(const QString &extraCondition, const QString &searchText, TCariPendaftaran &result);
