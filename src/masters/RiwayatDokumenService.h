#pragma once

#include "units/FieldDescriptor.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TKxConnection;

// The passport and visa history of a participant: one service saves both
// (their lists and jelavactl "passport save", "visa save").

// One passport or visa as its list edits it: null id for a new one.
struct TRiwayatDokumenInput
{
    QVariant id;
    QVariant idPeserta;
    QString nama;          // the name written in the document
    QVariant idKota;       // the issuing city
    QString nomor;
    QDate tanggal;         // issued
    QDate tglBerlaku;      // valid until
};

// Which history: its table, the word the messages use ("Paspor", "Visa")
// and the menu whose rights guard its changes.
struct TRiwayatDokumenKind
{
    QString documentName;
    int menuIndex;
    const TFieldSet<TRiwayatDokumenInput> &(*fields)();
};

// `paspor` under miUpdatePaspor, `visa` under miUpdateVisa: the participant
// ("Peserta"), the name ("Nama Paspor"/"Nama Visa", 60 characters), the
// city ("Nama Kota") and both dates required, the number within 20.
const TFieldSet<TRiwayatDokumenInput> &RiwayatPasporFields();
const TRiwayatDokumenKind &RiwayatPasporKind();
const TFieldSet<TRiwayatDokumenInput> &RiwayatVisaFields();
const TRiwayatDokumenKind &RiwayatVisaKind();

// Saves a passport or visa in one transaction and returns its id: the
// texts trimmed, the kind's columns checked in their order, then the
// validity after the issue ("Tanggal berlaku Paspor harus sesudah tanggal
// terbitnya", naming tglberlaku: valid only until the day of issue or
// before is a typing slip). A second document of the participant on the
// same day is refused by the server (EDatabaseError 1062). Needs the insert
// (new) or edit right of the kind's menu.
QVariant SaveRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind,
                            const TRiwayatDokumenInput &input);

// Deletes a passport or visa. Needs the delete right of the kind's menu.
void DeleteRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind, const QVariant &id);

// The stored document ("Data tidak ditemukan" when it is gone), what
// jelavactl starts from before it applies the keys it was given.
TRiwayatDokumenInput LoadRiwayatDokumen(TKxConnection &connection, const TRiwayatDokumenKind &kind, const QVariant &id);
