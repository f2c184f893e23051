#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class TKxConnection;

// The statements of the two lists where the follow-up of a registration
// starts: the registration list ("Data Pendaftaran") and the elimination
// list ("Data Eliminasi Peserta"), both over the direct registrations
// (without partner) that are not cancelled.

// A status choice of a list's option panel over a 0/1 status column of the
// registration (statuspaspor, statusjadwal, lunas...): not yet (0), done
// (1), or either. The registration lists show the choices in this order,
// so there a box's index is the choice.
enum TStatusChoice { scBelum = 0, scSudah = 1, scAbaikan = 2 };
// The partner registration list shows them the other way round, "Abaikan"
// first ("Abaikan", "Belum ...", "Sudah ..."): the choice of such a box's
// index (anything else is scAbaikan).
TStatusChoice StatusChoiceAbaikanFirst(int index);
// " and (p.<column>=0)" or "=1", empty for scAbaikan: the one condition of
// a status choice both registration lists use.
QString StatusChoiceCondition(const QString &column, int choice);

struct TPendaftaranListFilter
{
    bool eliminasi = false;
    // "Filter tanggal" (true) or "Abaikan tanggal"; the elimination list
    // always filters by date.
    bool filterTanggal = true;
    QDate dari;
    QDate sampai;
    QVariant idPaketTravel;                 // null: "Semua Paket"
    int paspor = scAbaikan;                 // "Data paspor"
    int fasilitas = scAbaikan;              // "Fasilitas"
    int pembayaran = scAbaikan;             // "Pembayaran"
    int penjadwalan = scAbaikan;            // "Penjadwalan" (registration list)
    int keberangkatan = scAbaikan;          // "Keberangkatan" (registration list)
    QDate bulanBerangkat;                   // invalid: every month
    // The elimination condition: the package departs in fewer days than
    // this, or a document was not handed in.
    int batasPelunasan = 1;
    QDate hariIni;                          // the server's date
};

// The list statement without its condition; it ends with the base
// condition "WHERE TRUE AND (p.idagen IS NULL)" to which the condition
// is appended.
QString PendaftaranListBaseSql(bool eliminasi);
// The condition of the option panel, in the panel's order.
QString PendaftaranListCondition(const TPendaftaranListFilter &filter);
// Both, as the list runs them; over the whole register (no date range)
// the payment columns come from the payments grouped once.
QString PendaftaranListSql(const TPendaftaranListFilter &filter);

// The elimination threshold from the program setting apBatasPelunasan: a
// whole number of days, 1 when it is empty or not a number.
int BatasPelunasanHari(const QString &setting);
// The same threshold as stored now (another workstation may have changed
// it since this one logged in); the program's copy (AppSetting) follows.
int ReadBatasPelunasanHari(TKxConnection &connection);
// The same threshold as stored now, leaving the program's copy alone (for
// work off the screen's thread).
int StoredBatasPelunasanHari(TKxConnection &connection);
