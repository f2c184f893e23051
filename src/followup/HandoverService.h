#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// Facility handover ("Pemberian Fasilitas"): the goods a registration is
// entitled to (`pendaftarfasilitas`) handed over later, each handover a
// numbered document (`pemberianfasilitas` with its lines) that raises the
// quantities handed over, takes the goods out of stock through the stock
// service and sets the registration's facility status.

// One facility line of the registration and what this handover gives of it.
struct TPemberianFasilitasLine
{
    int idx = 0;                   // the registration's facility line
    QVariant idBarang;
    QString nama;
    Decimal qty;                   // entitled
    Decimal sudahDiberikan;        // handed over so far
    Decimal qtyDiberikan;          // handed over now (the grid starts at 0)
    Decimal qtyStok;               // the goods' stock when the lines were read

    Decimal sisa() const { return qty - sudahDiberikan; }
};

struct TPemberianFasilitasInput
{
    QVariant idPendaftaran;
    QDateTime tanggal;
    QString nomor;
    QString nomorUsulan;           // the number the form proposed
    QVariant idKaryawan;
    std::vector<TPemberianFasilitasLine> lines;
};

// `pemberianfasilitas` and its lines `pemberianfasilitasdtl` (in JSON each
// line gives `idbarang` and `qtydiberikan`).
const TFieldSet<TPemberianFasilitasInput> &PemberianFasilitasFields();
const TFieldSet<TPemberianFasilitasLine> &PemberianFasilitasDtlFields();

// The registration's facility lines with what remains and the stock, this
// handover's quantities at 0.
std::vector<TPemberianFasilitasLine> LoadFasilitasLines(TKxConnection &connection, qint64 idPendaftaran);

// The checks made before anything is read, in the form's order: "Nomor"
// (a form's), "Karyawan", "Data pendaftaran" ("<caption> harus diisi"); no
// quantity below 0; each goods item once; at least one quantity above 0
// ("Data pemberian fasilitas belum diisi").
void ValidatePemberianFasilitas(const TPemberianFasilitasInput &input);

struct TSavedPemberianFasilitas
{
    qint64 id = 0;
    QString nomor;
    bool lengkap = false;          // statusfasilitas: nothing remains
};

// Saves a handover in one transaction on the registration and its facility
// lines, both locked. Refused without writing: a cancelled registration
// ("Pendaftaran sudah dibatalkan"), goods that are not the registration's
// facility, more than remains of a line ("Jumlah yang diberikan melebihi
// ketentuan: <barang>"), more than the stock ("Jumlah yang diberikan
// melebihi stok: <barang>", by the stock service), a number another
// handover has ("Nomor bukti pemberian fasilitas sudah ada"). The number
// (kind 12) is taken inside the transaction. Needs the insert right of the
// facility handover menu.
TSavedPemberianFasilitas SavePemberianFasilitas(TKxConnection &connection, const TPemberianFasilitasInput &input);

// The facility list ("Data Pembuatan Manifest"): one row per registration
// with a handover in the range, the latest such handover (its number, date
// and employee) and the registration's entitled, handed-over and remaining
// quantities and the stock of its goods, each facility line counted once.
struct THandoverListFilter
{
    QDate dari;
    QDate sampai;
    QVariant idPaketTravel;        // null: every package
    QVariant idKaryawan;           // null: every employee
    QVariant idPeserta;            // null: every pilgrim
};
QString HandoverListSql(const THandoverListFilter &filter);
