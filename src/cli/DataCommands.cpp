// jelavactl get TABLE ID: one row of a document or master as JSON, for
// scripts that load or check the agency's data, with the view right of the
// screen that shows the table (a table no screen shows is not read), and
// never a password hash.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "access/MenuIndex.h"
#include "masters/RegionService.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

#include <QHash>

namespace {

// The screen (its menu index) whose view right reads each table.
int menuOfTable(const QString &table)
{
    // The map is built once, on the first call, by the lambda invoked in place, and later calls
    // only look it up. Keys are lowercase table names. Each table should appear under one menu
    // only, because QHash::insert on a repeated name replaces the earlier menu.
    static const QHash<QString, int> menus = [] {
        QHash<QString, int> m;
        // Registers every table of the list under one menu. The literals are plain ASCII names, so
        // they are converted with fromLatin1.
        const auto add = [&m](int menu, std::initializer_list<const char *> tables) {
            for (const char *t : tables)
                m.insert(QString::fromLatin1(t), menu);
        };
        add(miUser, {"user"});
        add(miUserLevel, {"userlevel", "userlevelhak"});
        add(miKaryawan, {"karyawan"});
        add(miPendaftaran, {"pendaftaran", "pendaftarwaris", "pendaftarfasilitas", "pendaftarbiayalain", "pendaftarbiaya",
                            "pendaftaranonline", "pesertaonline", "pendaftarrekom"});
        add(miPeserta, {"peserta", "tempatkerja", "cekmedis", "tabunganpeserta"});
        add(miUpdatePaspor, {"paspor"});
        add(miUpdateVisa, {"visa"});
        add(miPemberianFasilitas, {"pemberianfasilitas", "pemberianfasilitasdtl"});
        add(miAngsuran, {"pendaftarbayar", "pendaftarbayardtl", "setoruang"});
        add(miPembatalan, {"pembatalan"});
        add(miPermohonanPaspor, {"permohonanpaspor", "serahterimapaspor", "pembatalanpaspor", "instansi"});
        add(miPermohonanVisa, {"permohonanvisa", "serahterimavisa", "pembatalanvisa"});
        // The region tables take their menus from RegionListMenu for each region level instead of
        // a fixed mi constant.
        add(RegionListMenu(rlKota), {"kota", "kotakab"});
        add(RegionListMenu(rlKecamatan), {"kecamatan"});
        add(RegionListMenu(rlKelurahan), {"kelurahan"});
        add(miBiayaPotongan, {"biayalain", "biayaluar"});
        add(miPengurusanPaspor, {"uruspaspor"});
        add(miPengurusanVisa, {"urusvisa"});
        add(miManifest, {"manifest", "manifestdtl", "kolommanifest"});
        add(miPenjadwalan, {"jadwal", "jadwalhotel"});
        add(miRoomingList, {"roominglist"});
        add(miKotaTujuan, {"kotatujuan"});
        add(miHotel, {"hotel", "hotelruang"});
        add(miTipeKamar, {"tipekamar"});
        add(miPaketPerjalanan, {"pakettravel", "jnspaket", "pakettravelmaskapai"});
        add(miFasilitasPaket, {"fasilitas"});
        add(miJurnalSetting, {"settingakun"});
        add(miBank, {"bank"});
        add(miMataUang, {"matauang"});
        add(miPenyimpanUang, {"penyimpan", "kas"});
        add(miBarang, {"barang"});
        add(miInputStok, {"stok", "inputstok", "inputstokdtl"});
        add(miPenyesuaianStok, {"stockopn", "stockopndtl"});
        add(miSettingProgram, {"setting", "nota", "applog"});
        add(miPersyaratan, {"syarat"});
        add(miInputDokumen, {"pendaftardokumen"});
        add(miAgen, {"agen", "jnsagen", "settingfee"});
        add(miBooking, {"booking", "bookingbiaya", "bookingbayar", "bookingbayardtl", "bookingfasilitas"});
        add(miBiayaLuar, {"bayarbiaya", "bayarperjamaah"});
        add(miMaskapai, {"maskapai"});
        add(miDepositMitra, {"agendeposit"});
        add(miPekerjaan, {"pekerjaan"});
        add(miJenisManifest, {"jenismanifest", "jenismanifestkolom"});
        add(miPropinsi, {"propinsi"});
        add(miPermohonanAsuransi, {"permohonanasuransi", "serahterimaasuransi", "pembatalanasuransi", "asuransi"});
        add(miPengurusanAsuransi, {"urusasuransi"});
        add(miLayanan, {"layanan", "perusahaan"});
        add(miLayananBeli, {"layananbeli"});
        add(miDepositLayanan, {"lananandeposit"});
        add(miFeeMarketing, {"feemarketing", "feemarketingdtl"});
        return m;
    }();
    // The argument is lowercased before the lookup, so "User" and "USER" both find "user"
    // (miUser). A table missing from the map yields -1, which get rejects before any SQL runs.
    return menus.value(table.toLower(), -1);
}

// Columns never printed: the stored password hashes.
bool secretColumn(const QString &table, const QString &column)
{
    // Only the pair of table user and column pwd matches, and both are compared without case. A
    // column "PWD" of a table given as "User" is therefore dropped as well.
    return table.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0
           && column.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

// The key column of a table: its one-column primary key as the server
// reports it. The table must exist, so no name reaches SQL unchecked.
QString primaryKeyColumn(TKxConnection &connection, const QString &table)
{
    // The table name enters only as a quoted string literal compared against information_schema.
    // database() limits the search to the connection's current schema. One row comes back per key
    // column, in ordinal order.
    auto rows = connection.select(QStringLiteral("select k.column_name from information_schema.key_column_usage k "
                                                 "where k.table_schema = database() and k.table_name = %1 "
                                                 "and k.constraint_name = 'PRIMARY' order by k.ordinal_position")
                                      .arg(QuoteStr(table)));
    // Exactly one key column is required. Zero rows means the table is missing or has no primary
    // key. Two or more rows mean a composite key, which the single ID argument cannot address.
    // Both cases raise EValidation.
    if (rows->recordCount() != 1)
        throw EValidation(rows->recordCount() == 0
                              ? QStringLiteral("Tabel %1 tidak ada atau tidak berkunci").arg(table)
                              : QStringLiteral("Tabel %1 berkunci lebih dari satu kolom").arg(table));
    return rows->textAt(0, 0);
}

int get(const CliContext &c)
{
    // The words are "get", TABLE and ID. Any other count prints the usage and returns ExitUsage.
    if (c.words.size() != 3) {
        err() << "Pemakaian: jelavactl get TABEL ID\n";
        return ExitUsage;
    }
    TKxConnection &connection = ServiceConnection(c);
    const QString table = c.words[1];
    // The menu check comes before the rights check and before any query. A table no screen reads
    // therefore fails without touching the server's schema.
    const int menu = menuOfTable(table);
    if (menu < 0)
        throw EValidation(QStringLiteral("Tabel %1 tidak dapat dibaca lewat baris perintah").arg(table));
    // The view right of the table's screen is required before the key lookup or the row query run.
    RequireRight(menu, rmView);
    const QString key = primaryKeyColumn(connection, table);
    // Table and key go in as quoted identifiers and the ID as a string literal, whatever the key
    // column's type. For example, "get user 5" runs select * from the quoted user table where its
    // key = '5'.
    auto rows = connection.select(QStringLiteral("select * from %1 where %2 = %3")
                                      .arg(QuoteIdent(table), QuoteIdent(key), QuoteStr(c.words[2])));
    // The key is the table's only primary-key column, so at most one row matches, and only row 0
    // is printed.
    if (rows->isEmpty()) {
        err() << "Data tidak ditemukan\n";
        return ExitFailure;
    }
    TJson row = TJson::object();
    // Columns are visited in the server's field order. secretColumn filters each one by its
    // reported name, and TJson::fromVariant converts each value.
    for (int column = 0; column < rows->fieldCount(); ++column)
        if (!secretColumn(table, rows->field(column).name))
            row.insert(rows->field(column).name, TJson::fromVariant(rows->valueAt(0, column)));
    PrintJson(row);
    return ExitOk;
}

} // namespace

std::vector<CliCommand> DataCommands()
{
    // get is the only command this file registers. It accepts the --as value option.
    CliCommand getCommand{"get", "get TABEL ID                 satu baris tabel sebagai JSON", get};
    getCommand.valueOptions = {QStringLiteral("as")};
    return {getCommand};
}
