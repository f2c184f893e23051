/*
 * Supplies the goods reports: their names, template files, whether they take a period, their SQL
 * and their data, all indexed by the TLapBarang values. LapBarangData is the entry point. For the
 * stock card it builds an in-memory table; for every other report it runs the statement from
 * LapBarangSql and wraps the dataset so that it stays alive while the report reads it. The helpers
 * `within` and `stockDocuments` build the shared date filter and the stock-opname query.
 */
#include "stock/LapBarangData.h"

#include "reports/ReportDatasetSource.h"
#include "reports/ReportMemoryTable.h"
#include "stock/StockCard.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

namespace {

// A statement's rows kept for the report that prints them.
class TOwnedDatasetSource : public ReportDatasetSource
{
public:
    // Base classes are initialised before members, so dataset.get() is taken before the move; the
    // member then keeps the dataset alive for as long as this source exists.
    explicit TOwnedDatasetSource(std::unique_ptr<TKxDataset> dataset)
        : ReportDatasetSource(dataset.get())
        , m_owned(std::move(dataset))
    {
    }

private:
    std::unique_ptr<TKxDataset> m_owned;
};

// The date column within the period, whole days: the same rows as
// "cast(column as date) between from and to", but the index on the date
// column serves it.
QString within(const QString &column, const QDate &from, const QDate &to)
{
    // `to` is moved forward one day with an exclusive bound; a one-day period (from equal to to)
    // gives ">= that day and < the next day", so rows at any time on that day are included.
    return QStringLiteral("%1 >= %2 and %1 < %3")
        .arg(column, QuoteDateSQL(from), QuoteDateSQL(to.addDays(1)));
}

QString stockDocuments(const QString &condition)
{
    // The inner join leaves out documents without lines; the left joins keep lines whose goods or
    // employee row is missing, with null names.
    return QStringLiteral(
               "select h.idstockopn, h.tanggal, h.saldoawal, h.idkaryawan, k.nama as namakaryawan, d.idbarang, "
               "b.nama as namabarang, d.qty, d.keterangan from stockopn h "
               "join stockopndtl d on d.idstockopn = h.idstockopn left join barang b on b.idbarang = d.idbarang "
               "left join karyawan k on k.idkaryawan = h.idkaryawan where %1 order by h.tanggal, h.idstockopn, b.nama")
        .arg(condition);
}

} // namespace

QString LapBarangAlias()
{
    return QStringLiteral("LapBarang");
}

QStringList LapBarangNames()
{
    // The order must match the TLapBarang indices and the template list in LapBarangTemplate.
    return {QStringLiteral("Input Stok"),   QStringLiteral("Saldo Awal"),    QStringLiteral("Penyesuaian Stok"),
            QStringLiteral("Saldo Stok"),   QStringLiteral("Barang Masuk"),  QStringLiteral("Barang Keluar"),
            QStringLiteral("Kartu Stok")};
}

QString LapBarangTemplate(int report)
{
    static const QStringList files{
        QStringLiteral("LapBarangInputStok.fr3"), QStringLiteral("LapBarangSaldoAwal.fr3"),
        QStringLiteral("LapBarangPenyesuaianStok.fr3"), QStringLiteral("LapBarangSaldoStok.fr3"),
        QStringLiteral("LapBarangMasuk.fr3"), QStringLiteral("LapBarangKeluar.fr3"),
        QStringLiteral("LapBarangKartuStok.fr3")};
    // An index outside 0..6 gives an empty file name.
    return report >= 0 && report < files.size() ? files[report] : QString();
}

bool LapBarangHasPeriod(int report)
{
    // Every other index, including unknown ones, counts as having a period.
    return report != lbSaldoAwal && report != lbSaldoStok;
}

QString LapBarangSql(int report, const QDate &from, const QDate &to)
{
    switch (report) {
    case lbInputStok:
        return QStringLiteral(
                   "select h.idinputstok, h.tanggal, h.keterangan, h.idkaryawan, k.nama as namakaryawan, d.idx, "
                   "d.idbarang, b.nama as namabarang, d.qty from inputstok h "
                   "join inputstokdtl d on d.idinputstok = h.idinputstok left join barang b on b.idbarang = d.idbarang "
                   "left join karyawan k on k.idkaryawan = h.idkaryawan where %1 "
                   "order by h.tanggal, h.idinputstok, d.idx")
            .arg(within(QStringLiteral("h.tanggal"), from, to));
    case lbSaldoAwal:
        // Opening balances ignore `from` and `to`.
        return stockDocuments(QStringLiteral("h.saldoawal = 1"));
    case lbPenyesuaianStok:
        return stockDocuments(QStringLiteral("h.saldoawal = 0 and ") + within(QStringLiteral("h.tanggal"), from, to));
    case lbSaldoStok:
        // The left join with ifnull lists items without a `stok` row with quantity 0.
        return QStringLiteral("select b.idbarang, b.nama as namabarang, ifnull(s.qty, 0) as qty from barang b "
                              "left join stok s on s.idbarang = b.idbarang order by b.nama, b.idbarang");
    case lbBarangMasuk:
        // Positive stock-opname changes are unioned with receipt lines; `sumber` 1 and 2 put
        // opname rows before receipts on the same date. Both `%1` markers receive the same filter,
        // since arg replaces every occurrence of the lowest marker.
        return QStringLiteral(
                   "select m.* from ("
                   "select h.tanggal, d.idbarang, b.nama as namabarang, d.qty, 'Stock Opname' as transaksi, "
                   "d.keterangan, k.nama as namakaryawan, 1 as sumber, h.idstockopn as nomordokumen "
                   "from stockopndtl d join stockopn h on h.idstockopn = d.idstockopn "
                   "left join barang b on b.idbarang = d.idbarang left join karyawan k on k.idkaryawan = h.idkaryawan "
                   "where d.qty > 0 and %1 "
                   "union all select h.tanggal, d.idbarang, b.nama, d.qty, 'Input Stok', h.keterangan, k.nama, 2, "
                   "h.idinputstok from inputstokdtl d join inputstok h on h.idinputstok = d.idinputstok "
                   "left join barang b on b.idbarang = d.idbarang left join karyawan k on k.idkaryawan = h.idkaryawan "
                   "where d.qty > 0 and %1) m order by m.tanggal, m.sumber, m.nomordokumen, m.namabarang")
            .arg(within(QStringLiteral("h.tanggal"), from, to));
    case lbBarangKeluar:
        // Negative opname changes are negated to show as positive and joined with direct
        // registration quantities and facility handouts; empty literals keep the union's columns
        // aligned. `%2` filters `p.tanggal` because the registration branch names its header `p`.
        return QStringLiteral(
                   "select m.* from ("
                   "select h.tanggal, d.idbarang, b.nama as namabarang, -d.qty as qty, 'Stock Opname' as transaksi, "
                   "'' as nomor, '' as namapeserta, d.keterangan, 1 as sumber, h.idstockopn as nomordokumen "
                   "from stockopndtl d join stockopn h on h.idstockopn = d.idstockopn "
                   "left join barang b on b.idbarang = d.idbarang where d.qty < 0 and %1 "
                   "union all select p.tanggal, f.idbarang, b.nama, f.qtylangsung, 'Pendaftaran', p.nomor, ps.nama, "
                   "'', 2, p.idpendaftaran from pendaftarfasilitas f "
                   "join pendaftaran p on p.idpendaftaran = f.idpendaftaran left join peserta ps on ps.idpeserta = "
                   "p.idpeserta left join barang b on b.idbarang = f.idbarang where f.qtylangsung > 0 and %2 "
                   "union all select h.tanggal, d.idbarang, b.nama, d.qtydiberikan, 'Pemberian Fasilitas', h.nomor, "
                   "ps.nama, '', 3, h.idpemberianfasilitas from pemberianfasilitasdtl d "
                   "join pemberianfasilitas h on h.idpemberianfasilitas = d.idpemberianfasilitas "
                   "left join peserta ps on ps.idpeserta = h.idpeserta left join barang b on b.idbarang = d.idbarang "
                   "where d.qtydiberikan > 0 and %1) m order by m.tanggal, m.sumber, m.nomordokumen, m.namabarang")
            .arg(within(QStringLiteral("h.tanggal"), from, to), within(QStringLiteral("p.tanggal"), from, to));
    default:
        // Unknown indices and the stock card both get an empty statement, which LapBarangData
        // treats as no report chosen.
        return QString();
    }
}

std::shared_ptr<const ReportDataSource> LapBarangData(TKxConnection &connection, int report, const QDate &from,
                                                      const QDate &to)
{
    // Handled first because LapBarangSql has no statement for the stock card.
    if (report == lbKartuStok)
        return StockCardTable(BuildStockCard(connection, from, to));
    const QString sql = LapBarangSql(report, from, to);
    if (sql.isEmpty())
        throw EValidation(QStringLiteral("Laporan belum dipilih"));
    return std::make_shared<TOwnedDatasetSource>(connection.select(sql));
}
