#pragma once

#include "registration/RegistrationList.h"
#include "registration/RegistrationService.h"

#include <QDate>

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// A registration through a partner ("Form Pendaftaran" of the partners):
// the registration service's save with the partner's booking. Its
// receivable is held one of two ways:
//  - "Dirinci per jamaah" (0): the registration owes its cost itself and is
//    paid per participant by the registrations' payment form;
//  - "Ditotal per paket" (1): its cost counts towards the partner's booking
//    of the package (`bookingbiaya`), which is paid per package; the
//    registration itself is settled (`idbooking` set, `lunas` 1, each
//    amount owed with `bayar` = `biaya`).
enum TRincianPiutang { rpPerJamaah = 0, rpPerPaket = 1 };

struct TAgenDaftarOptions
{
    int rincianPiutang = rpPerJamaah;
    // "Yes" to "Data booking tidak ditemukan, isikan data booking dengan
    // data pada form ini?": a missing booking of the partner and package
    // is created with the form's package currency and cost.
    bool buatBooking = false;
};

QString BookingBaruQuestion();

// The partner's booking of the package, null when none.
QVariant FindBooking(TKxConnection &connection, const QVariant &idAgen, const QVariant &idPaketTravel);
// The booking's agreed price (currency and amount) when it has one that is
// not 0: the package price of the partner's registrations.
struct TBookingPrice
{
    bool found = false;
    QString kodeUang;
    Decimal biayaPaket;
};
TBookingPrice BookingPrice(TKxConnection &connection, const QVariant &idAgen, const QVariant &idPaketTravel);

// Every facility of the package with a quantity, whatever the
// participant's sex, with the goods' stock; nothing handed over.
std::vector<TPendaftarFasilitas> LoadPaketFasilitasMitra(TKxConnection &connection, const QVariant &idPaketTravel);

// Saves a partner registration in one transaction (the registration
// service's save with the booking's hooks):
//  - "Mitra harus diisi" after the number; then the registration's rules;
//  - the booking of the pair is looked up under lock; without one the save
//    is refused with BookingBaruQuestion unless buatBooking, which creates
//    it (the unique key of the pair keeps it single across workstations);
//  - a registration with payments keeps its receivable mode ("Cara
//    penghitungan piutang tidak dapat diubah karena sudah ada pembayaran");
//  - the stored amounts of a per-package registration leave the booking it
//    counted towards, and the new ones join the booking when per package,
//    so that an edit moves the booking's totals by the change;
//  - the booking's `lunas` follows its totals.
TSavedPendaftaran SaveAgenDaftar(TKxConnection &connection, const TPendaftaranInput &input, const TAgenDaftarOptions &options);

// Deletes a partner registration as the registration service does (its
// goods back to stock) and takes its amounts out of its booking, in the
// same transaction.
void DeleteAgenDaftar(TKxConnection &connection, qint64 idPendaftaran);

// The filter of the list "Data Pendaftaran Melalui Mitra".
struct TAgenDaftarListFilter
{
    bool filterTanggal = true;   // "Filter tanggal", else every date
    QDate dari;
    QDate sampai;
    QVariant idPaketTravel;      // null: "Semua Paket"
    QVariant idAgen;             // null: "Semua Mitra"
    // The status boxes, as TStatusChoice (the box's index through
    // StatusChoiceAbaikanFirst: this list shows "Abaikan" first).
    int paspor = scAbaikan;
    int penjadwalan = scAbaikan;
    int keberangkatan = scAbaikan;
};
// The list's condition: the filter's, then the registrations that are not
// cancelled (the list never shows those).
QString AgenDaftarListCondition(const TAgenDaftarListFilter &filter);

// The list's statement with the filter's condition appended, and the
// statement of the selected registration's costs.
QString AgenDaftarListSql(const QString &condition);
QString AgenDaftarBiayaSql(const QString &condition);
