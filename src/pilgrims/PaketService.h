#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class TKxConnection;

// One airline of a package with the leg it flies.
struct TPaketMaskapai
{
    qint64 idMaskapai = 0;
    QString namaMaskapai;
    QString status;          // "berangkat", "pulang", "transit" or empty
    bool transit = false;
};

// The directions ("berangkat", "pulang") for which the airlines have no
// line other than a transit one: the scheduling form takes its flights
// from those lines, so the package window asks before saving without them.
QStringList MissingFlightLegs(const std::vector<TPaketMaskapai> &maskapai);
// "Paket belum mempunyai maskapai berangkat dan pulang. ..." for the legs.
QString MissingFlightQuestion(const QStringList &legs);

// A travel package as the package window saves it.
struct TPaketInput
{
    QVariant id;             // null for a new package
    QString nama;
    QString deskripsi;
    QString lamaWaktu;       // "12 Hr"
    QString airlines;
    QString akomodasi;
    QString kodeUang;
    Decimal harga;
    bool nonAktif = false;
    QVariant idJnsPaket;
    int quota = 0;
    QDate blnThnBerangkat;   // planned departure
    QDateTime jadwalPulang;  // planned return
    bool berangkat = false;
    QVariant idTipeKamar;
    std::vector<TPaketMaskapai> maskapai;
};

// What a new package starts with: active, not departed, departing on the
// given day (the server's today).
TPaketInput NewPaket(const QDate &today);

// The legs an airline line may name.
const QStringList &StatusMaskapaiList();

// The columns of a package (`pakettravel`) and of its airlines
// (`pakettravelmaskapai`), for the form, the statements and jelavactl.
// `bulanke` is not among them: it follows the departure date.
const TFieldSet<TPaketInput> &PaketFields();
const TFieldSet<TPaketMaskapai> &PaketMaskapaiFields();

// The duration text: the days from departure to return plus one, then
// " Hr" ("10 Hr" from the 1st to the 10th). Empty when a date is missing
// or the return is earlier than the departure.
QString LamaWaktu(const QDate &berangkat, const QDate &pulang);

// Raises EValidation with the message of the first rule the package breaks:
// name, kind, currency, a price and a quota above 0 (each "<caption> harus
// diisi"), the return not before the departure, texts within their columns,
// every airline line naming an airline and a known leg.
void ValidatePaket(const TPaketInput &input);

// Saves the package and its airlines in one transaction and returns the
// package's id: the id the insert produced for a new package, under which
// its airlines are written. The departure month (`bulanke`) follows the
// departure date; a package saved without a duration text (`lamawaktu`,
// from jelavactl or a cleared box) gets LamaWaktu of its dates, while a
// text the clerk typed stays as typed. Nothing is stored when any
// statement fails. Needs the
// insert (new) or edit right of the package menu.
int SavePaket(TKxConnection &connection, const TPaketInput &input);

// The stored package with its airlines (what jelavactl starts from before
// it applies the keys it was given).
TPaketInput LoadPaket(TKxConnection &connection, qint64 idPaket);

// The airlines of a package in the order they were entered.
std::vector<TPaketMaskapai> LoadPaketMaskapai(TKxConnection &connection, const QVariant &idPaket);

// Every airline (id, name) by name, for the airline drop-down.
std::vector<std::pair<qint64, QString>> LoadMaskapaiList(TKxConnection &connection);

// Deletes a package with its airlines (its facilities go with it); one that
// registrations, schedules or bookings use is refused by the server
// (EDatabaseError 1451) and nothing is deleted. Needs the delete right.
void DeletePaket(TKxConnection &connection, qint64 idPaket);

// The kinds of travel typed so far for the package kinds (distinct,
// trimmed, not empty), for the "Jenis Perjalanan" drop-down.
QStringList LoadJenisPerjalanan(TKxConnection &connection);
