#pragma once

#include "registration/PendaftaranInput.h"
#include "registration/RegistrationExtension.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TKxConnection;

// What a saved registration tells its form: the stored number, the amounts
// owed per currency, and what comes next (the goods receipt, the down
// payment).
struct TSavedPendaftaran
{
    qint64 id = 0;
    QString nomor;
    std::vector<TTotalBiaya> biaya;    // `pendaftarbiaya` as the totals wrote it
    bool lunas = false;
    // The package currency owes nothing (a guide, a free package): no down
    // payment is taken ("Tanpa Uang Muka").
    bool tanpaUangMuka = false;
    // Goods were handed over at registration: the receipt (document 15) can
    // be printed.
    bool adaBarangDiserahkan = false;
};

// A stored registration with what its form shows beside the input.
struct TPendaftaranData
{
    TPendaftaranInput input;
    QString noKtp, namaPeserta, alamat, telp, hp, jnsKelamin;
    QString namaPaket, deskripsi, lamaWaktu, jenisPaket;
    QString namaKaryawan, namaAgen;
    // No down payment was taken (no payment with seq 0).
    bool tanpaUangMuka = false;
};

// The follow-up state that decides whether a registration may still be
// changed or deleted.
struct TPendaftaranState
{
    bool found = false;
    bool batal = false;
    bool posted = false;
    bool dijadwalkan = false;      // statusjadwal
    bool berangkat = false;        // statusberangkat
    int angsuran = 0;              // payments with seq > 0
    int pembayaran = 0;            // every payment, the down payment too
    QVariant idAgen;
};

TPendaftaranState LoadPendaftaranState(TKxConnection &connection, qint64 idPendaftaran, bool lock = false);
// The refusal of an edit or a delete, empty when allowed: "Pendaftaran sudah
// dibatalkan" for a cancelled one; "Data tidak dapat diubah karena sudah
// digunakan dalam proses" once posted, paid by installments, scheduled or
// departed; a delete also while any payment (the down payment) refers to it.
QString PendaftaranEditRefusal(const TPendaftaranState &state);
QString PendaftaranDeleteRefusal(const TPendaftaranState &state);

// The rules every save checks before it writes (each raises EValidation
// naming the column): the required fields ("<caption> harus diisi": Karyawan,
// Peserta, Paket, Tipe kamar, Bulan rencana keberangkatan), a year of an
// earlier pilgrimage from 1900 when ticked ("Tahun haji umroh"), a planned
// year from 1900 ("Tahun rencana keberangkatan"), a package currency
// ("Belum ada biaya perjalanan"), amounts and quantities not below 0, a
// handover within the quantity due ("Jumlah yang diberikan melebihi
// ketentuan"), each goods item once, and the lines' own required fields.
void ValidatePendaftaran(const TPendaftaranInput &input);

// Saves a registration in one transaction and returns what was stored.
//
// The registration row is locked first (a stored one) together with the
// pilgrim, so that two workstations never save the same registration, or
// register the same pilgrim twice, at once. Refused without writing:
//  - the edit rules above (stored registrations);
//  - another registration of the pilgrim that is not cancelled for the same
//    month: "Peserta sudah mendaftar untuk keberangkatan bulan Maret 2025";
//  - a number another registration has: "Nomor bukti sudah ada" (a kept
//    proposal takes the counter's next number; see TakeDocumentNumber);
//  - a cost line with 0 ("Biaya harus diisi"), a discount line with 0
//    ("Potongan harus diisi");
//  - fewer goods than a later facility handover already gave out, and goods
//    beyond the stock ("Jumlah yang diberikan melebihi stok").
// Written: `pendaftaran`, heirs, facilities, other costs (lines 1..n), the
// amounts owed per currency (a currency that left the totals but holds a
// payment or a deposit stays with `biaya` 0), the goods moved through the
// stock service (only the change of what was handed over at registration),
// the passport (this pilgrim's passport of that date, or a new one), and
// `lunas` (a guide, or nothing owed at today's rates with no deposit held).
// A guide owes nothing: the package price is 0 and the other costs go.
// Needs the insert right of the registration menu (the partner
// registration menu for a registration with a partner), or for a stored
// registration the edit right of its stored row's menu; the partner of a
// stored registration never changes ("Mitra pendaftaran tidak dapat
// diubah"), and a registration with a partner is saved only by the
// partners' save ("Pendaftaran mitra disimpan melalui Pendaftaran Mitra").
TSavedPendaftaran SavePendaftaran(TKxConnection &connection, const TPendaftaranInput &input);

// What another subsystem (the partners' bookings) adds to the save and the
// deletion of a registration, inside their transaction, passed with that
// save. What it adds to a stored registration's later life (its
// cancellation and the undoing of it) is the extension installed at
// start-up: registration/RegistrationExtension.h.
struct TPendaftaranHooks
{
    // After a stored registration is locked and its edit allowed, before
    // anything of the save is read or written; may settle the input (the
    // booking of a partner registration).
    std::function<void(TKxConnection &tx, TPendaftaranInput &in)> beforeSave;
    // After the registration, its lines and its amounts owed are written.
    std::function<void(TKxConnection &tx, const TPendaftaranInput &in, qint64 idPendaftaran)> afterSave;
    // After the registration to delete is locked and its deletion allowed.
    std::function<void(TKxConnection &tx, qint64 idPendaftaran)> beforeDelete;
    // The hooks are a partner's registration's: only a registration with a
    // partner is saved with them, and only with them.
    bool mitra = false;
};

// The save with the hooks of another subsystem. A registration with a
// booking (`idBooking`) counts as settled: `lunas` 1 and each amount owed
// paid (`bayar` = `biaya`), its money being the booking's.
TSavedPendaftaran SavePendaftaran(TKxConnection &connection, const TPendaftaranInput &input, const TPendaftaranHooks &hooks);

// A new package currency and price of a stored registration (a partner's
// booking changed its price), inside the caller's transaction: the row's
// package columns and the amounts owed rebuilt as a save computes them,
// what was paid and held kept (a currency that left the totals stays with
// `biaya` 0 while it holds money), `lunas` again.
void RepricePendaftaran(TKxConnection &tx, qint64 idPendaftaran, const QString &kodeUangPaket, const Decimal &biayaPaket);

// The stored registration with its lines; "Data tidak ditemukan" when gone.
TPendaftaranData LoadPendaftaran(TKxConnection &connection, qint64 idPendaftaran);

// Deletes a registration that the rules allow to delete, giving the goods
// handed over at registration back to stock in the same transaction.
// Needs the delete right.
void DeletePendaftaran(TKxConnection &connection, qint64 idPendaftaran);
void DeletePendaftaran(TKxConnection &connection, qint64 idPendaftaran, const TPendaftaranHooks &hooks);

// The facilities of a package for a pilgrim of that sex ("Laki-laki",
// "Perempuan"): the lines for everybody and for that sex, with the goods'
// stock; nothing handed over yet.
std::vector<TPendaftarFasilitas> LoadPaketFasilitas(TKxConnection &connection, const QVariant &idPaket,
                                                    const QString &jnsKelamin);
// The pilgrim's passport valid longest, or nothing.
std::vector<TPendaftarPaspor> LatestPaspor(TKxConnection &connection, const QVariant &idPeserta);

// Taking over an online registration: the registration made from it when
// there is one (its id), otherwise a new registration's input filled from
// the online row and its package, with the pilgrim found by its online id
// or created from the online pilgrim (in its own transaction).
struct TOnlineTakeOver
{
    QVariant idPendaftaran;           // an existing registration to load
    TPendaftaranData data;            // otherwise the new registration
};
TOnlineTakeOver TakeOverOnline(TKxConnection &connection, qint64 idPendaftaranOnline);

// The statement of the online registrations no registration refers to,
// newest first (the picker of "Pendaftaran Online").
QString OpenOnlineRegistrationsSql();
