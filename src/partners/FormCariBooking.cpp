/*
 * Builds the booking picker: a list statement that joins each booking to its package, package kind
 * and partner and adds two remaining quotas, and a function that runs the picker and copies the
 * chosen row into a TCariBooking. The caller's condition is appended after "WHERE true", so it has
 * to begin with AND; an empty condition lists every booking. When nothing is picked, the result
 * keeps its defaults.
 */
#include "partners/FormCariBooking.h"

#include "access/MenuIndex.h"
#include "forms/Picker.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"

#include <memory>

QString TfrmCariBooking::ListSql(const QString &condition)
{
    // Each remaining quota is a booked quantity minus a count of registrations with the same
    // partner and package. Those with pembimbing 0 are taken from qtybooking and those with
    // pembimbing 1 from qtybonus. For example, qtybooking 10 with 7 such registrations gives
    // sisakuotapendafatarbiasa 3. The LEFT JOINs keep a booking whose package, kind or partner row
    // is missing, with nulls in those columns.
    return QStringLiteral("SELECT b.*, pt.nama namapaket, pt.deskripsi, pt.idjnspaket, jp.nama jnspaket, pt.lamawaktu, "
                          "pt.blnthnberangkat, pt.bulanke, a.nama namaagen, a.alamat alamatagen, "
                          "b.qtybooking - (select count(*) from pendaftaran p where p.idagen = b.idagen "
                          "and p.idpakettravel = b.idpakettravel and p.pembimbing = 0) sisakuotapendafatarbiasa, "
                          "b.qtybonus - (select count(*) from pendaftaran p where p.idagen = b.idagen "
                          "and p.idpakettravel = b.idpakettravel and p.pembimbing = 1) sisakuotapendafatarpembimbing "
                          "FROM booking b LEFT JOIN pakettravel pt ON pt.idpakettravel = b.idpakettravel "
                          "LEFT JOIN jnspaket jp ON jp.idjnspaket = pt.idjnspaket LEFT JOIN agen a ON a.idagen = b.idagen WHERE true")
           + condition;
}

TfrmCariBooking::TfrmCariBooking(const QString &condition, QWidget *parent)
    : TfrmData(parent)
{
    SetTitle(QStringLiteral("Cari Data Booking"), ActionIcon(QStringLiteral("_DataBooking")));
    resize(700, 450);
    SetSQL(ListSql(condition));
    SetColumns({{QStringLiteral("namaagen"), QStringLiteral("Nama Agen"), 220}, {QStringLiteral("namapaket"), QStringLiteral("Nama Paket"), 260}});
    SetMenuIndex(miBooking);
}

TCariBooking CariBooking(const QString &condition, const QString &searchText)
{
    TCariBooking result;
    auto form = std::make_unique<TfrmCariBooking>(condition);
    // RunPicker gives null when nothing is chosen, and the result then returns with a null
    // idbooking.
    TKxDataset *row = RunPicker(form.get(), searchText, miBooking);
    if (!row)
        return result;
    // Columns such as kodeuang, biayapaket and kurs come from b.*, so they are the booking's own
    // values, not the package's.
    result.idbooking = row->value(QStringLiteral("idbooking"));
    result.idpakettravel = row->value(QStringLiteral("idpakettravel"));
    result.idjnspaket = row->value(QStringLiteral("idjnspaket"));
    result.idagen = row->value(QStringLiteral("idagen"));
    result.idkaryawan = row->value(QStringLiteral("idkaryawan"));
    result.namapaket = row->text(QStringLiteral("namapaket"));
    result.deskripsi = row->text(QStringLiteral("deskripsi"));
    result.jnspaket = row->text(QStringLiteral("jnspaket"));
    result.lamawaktu = row->text(QStringLiteral("lamawaktu"));
    result.kodeuang = row->text(QStringLiteral("kodeuang"));
    result.kodeuangtitipan = row->text(QStringLiteral("kodeuangtitipan"));
    result.namaagen = row->text(QStringLiteral("namaagen"));
    result.alamatagen = row->text(QStringLiteral("alamatagen"));
    result.biayapaket = row->asDecimal(QStringLiteral("biayapaket"));
    result.kurs = row->asDecimal(QStringLiteral("kurs"));
    result.blnthnberangkat = row->value(QStringLiteral("blnthnberangkat")).toDate();
    // The planned departure starts as the package's departure month, so a caller can change the
    // plan and still keep the package value.
    result.rencanaberangkat = result.blnthnberangkat;
    result.bulanke = int(row->asInteger(QStringLiteral("bulanke")));
    // Each quota can be negative when more registrations exist than were booked.
    result.sisakuotapendafatarbiasa = int(row->asInteger(QStringLiteral("sisakuotapendafatarbiasa")));
    result.sisakuotapendafatarpembimbing = int(row->asInteger(QStringLiteral("sisakuotapendafatarpembimbing")));
    return result;
}
