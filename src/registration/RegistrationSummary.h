#pragma once

#include "units/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TKxConnection;

// What the follow-up screens show of a registration in their block
// "Pendaftaran" (the same the registration picker returns), with the
// states that decide what may still be done with it.
struct TPendaftaranRingkas
{
    qint64 id = 0;
    QString nomor;
    QDateTime tanggal;
    QVariant idPeserta;
    QString noKtp;
    QString namaPeserta;
    QString alamatPeserta;
    QString telp, hp;
    QVariant idPaketTravel;
    QString namaPaket;
    QDate blnThnBerangkat;
    QString kodeUangPaket;
    Decimal biayaPaket;
    QVariant idAgen;
    QString namaAgen;
    bool batal = false;
    bool lunas = false;
    bool posted = false;
    bool berangkat = false;
    bool statusFasilitas = false;
    bool statusPaspor = false;
    bool statusVisa = false;
    QVariant idPaspor;
    QVariant idVisa;
};

// The registration by its id; "Data tidak ditemukan" when gone.
TPendaftaranRingkas LoadPendaftaranRingkas(TKxConnection &connection, qint64 idPendaftaran);
