// jelavactl commands of the reference data: currencies and their rates,
// cash holders, hotels with their rooms, airlines, room types, workplaces,
// package kinds, banks, occupations, destination cities, requirements,
// institutions, a participant's passports and visas, the organisations
// that provide travel services, the kinds of outside costs, and
// the regions (provinces, cities, districts, villages).

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "accounting/BiayaLuarService.h"
#include "admin/PerusahaanService.h"
#include "masters/HotelService.h"
#include "masters/KursService.h"
#include "masters/MataUangService.h"
#include "masters/PenyimpanService.h"
#include "masters/ReferenceTable.h"
#include "masters/RegionService.h"
#include "masters/RiwayatDokumenService.h"

namespace {

// "SUBJECT save" of a reference table, saved as its list saves it.
CliCommand referenceCommand(const QString &subject, const QString &caption, const TFieldSet<TReferenceRow> &(*fields)(),
                            const TReferenceTable &(*table)())
{
    // The usage line is "SUBJECT save --json FILE" padded to 30 columns, followed by "simpan", the
    // caption and the table named by the field set. For "airline" it begins "airline save --json
    // FILE" and then six spaces.
    const QString name = subject + QStringLiteral(" save");
    // fields and table are function pointers called when the command runs, so one helper serves
    // every reference table. The saved id is answered under the field set's key column. The last
    // lambda returns LoadReferenceRow of the same table for an id.
    return JsonSaveCommand<TReferenceRow>(
        name,
        QStringLiteral("%1 --json FILE").arg(name).leftJustified(30) + QStringLiteral("simpan %1 (%2)").arg(caption, fields().table),
        fields,
        [table, fields](TKxConnection &connection, TReferenceRow &in) {
            return SavedAnswer(fields().key()->column, SaveReferenceRow(connection, table(), in));
        },
        [table](TKxConnection &connection, const QVariant &id) { return LoadReferenceRow(connection, table(), id); });
}

// "SUBJECT save" of a region level, saved as its list saves it: a city
// names its province, a district its city, a village its district.
CliCommand regionCommand(const QString &subject, const QString &caption, TRegionLevel level,
                         const TFieldSet<TRegionRow> &(*fields)())
{
    const QString name = subject + QStringLiteral(" save");
    return JsonSaveCommand<TRegionRow>(
        name,
        QStringLiteral("%1 --json FILE").arg(name).leftJustified(30) + QStringLiteral("simpan %1 (%2)").arg(caption, fields().table),
        fields,
        [level](TKxConnection &connection, TRegionRow &in) {
            // The answer's key column is taken from RegionFields(level), not from the fields
            // pointer passed in. Each call must therefore pair a level with that level's own field
            // set.
            return SavedAnswer(RegionFields(level).key()->column, SaveRegion(connection, level, in));
        },
        [level](TKxConnection &connection, const QVariant &id) { return LoadRegion(connection, level, id); });
}

// "SUBJECT save" of a passport or visa of a participant's history.
CliCommand riwayatDokumenCommand(const QString &subject, const QString &caption,
                                 const TFieldSet<TRiwayatDokumenInput> &(*fields)(),
                                 const TRiwayatDokumenKind &(*kind)())
{
    const QString name = subject + QStringLiteral(" save");
    return JsonSaveCommand<TRiwayatDokumenInput>(
        name,
        QStringLiteral("%1 --json FILE").arg(name).leftJustified(30) + QStringLiteral("simpan %1 (%2)").arg(caption, fields().table),
        fields,
        [kind, fields](TKxConnection &connection, TRiwayatDokumenInput &in) {
            // The kind function picks the history, passport or visa, for both the save and the
            // load, and the answer is keyed by the field set's key column.
            return SavedAnswer(fields().key()->column, SaveRiwayatDokumen(connection, kind(), in));
        },
        [kind](TKxConnection &connection, const QVariant &id) { return LoadRiwayatDokumen(connection, kind(), id); });
}

} // namespace

std::vector<CliCommand> MasterCommands()
{
    // Commands are registered in this list's order, with the region levels running from province
    // down to village.
    return {
        // A currency is found by its code: a stored one is changed, another
        // added ("kode_lama" renames a stored one).
        JsonSaveCommand<TMataUangInput>(
            QStringLiteral("currency save"),
            QStringLiteral("currency save --json FILE     simpan mata uang (matauang)"), &MataUangFields,
            [](TKxConnection &connection, TMataUangInput &in) {
                // The answer is keyed "kodeuang", since a currency is identified by its code
                // rather than a numeric id.
                return SavedAnswer(QStringLiteral("kodeuang"), SaveMataUang(connection, in));
            },
            [](TKxConnection &connection, const QVariant &kode) {
                // The key is passed on as text (toString), unlike the numeric ids of most other
                // commands.
                return LoadMataUangOrNew(connection, kode.toString());
            }),
        // Every rate given, or none: {"matauang": [{"kodeuang": "USD", "kursjual": "16250"}]}.
        JsonSaveCommand<TKursInput>(
            QStringLiteral("rates save"),
            QStringLiteral("rates save --json FILE        simpan kurs jual (matauang: kodeuang, kursjual)"),
            &KursInputFields,
            [](TKxConnection &connection, TKursInput &in) {
                TJson answer = TJson::object();
                // "tglupdate" is whatever SaveKurs returns, converted from its QVariant.
                answer.insert(QStringLiteral("tglupdate"), TJson::fromVariant(SaveKurs(connection, in.rows)));
                TJson codes = TJson::array();
                for (const TKursRow &row : in.rows)
                    codes.append(TJson::string(row.kodeUang.trimmed().toUpper()));
                answer.insert(QStringLiteral("matauang"), codes);
                return answer;
            }),
        JsonSaveCommand<TPenyimpanInput>(
            QStringLiteral("cash-holder save"),
            QStringLiteral("cash-holder save --json FILE  simpan penyimpan uang (penyimpan)"), &PenyimpanFields,
            [](TKxConnection &connection, TPenyimpanInput &in) {
                return SavedAnswer(QStringLiteral("idpenyimpan"), SavePenyimpan(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadPenyimpan(connection, id.toLongLong()); }),
        JsonSaveCommand<THotelInput>(
            QStringLiteral("hotel save"),
            QStringLiteral("hotel save --json FILE        simpan hotel dan kamarnya (hotel, hotelruang)"),
            &HotelFields,
            [](TKxConnection &connection, THotelInput &in) {
                // One save covers the hotel and the rooms it carries in THotelInput, as the usage
                // line names both tables.
                return SavedAnswer(QStringLiteral("idhotel"), SaveHotel(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadHotel(connection, id.toLongLong()); }),
        referenceCommand(QStringLiteral("airline"), QStringLiteral("maskapai"), &MaskapaiFields, &MaskapaiTable),
        referenceCommand(QStringLiteral("room-type"), QStringLiteral("tipe kamar"), &TipeKamarFields, &TipeKamarTable),
        referenceCommand(QStringLiteral("workplace"), QStringLiteral("tempat kerja"), &TempatKerjaFields,
                         &TempatKerjaTable),
        referenceCommand(QStringLiteral("package-kind"), QStringLiteral("jenis paket"), &JnsPaketFields, &JnsPaketTable),
        referenceCommand(QStringLiteral("bank"), QStringLiteral("bank"), &BankFields, &BankTable),
        referenceCommand(QStringLiteral("occupation"), QStringLiteral("pekerjaan"), &PekerjaanFields, &PekerjaanTable),
        referenceCommand(QStringLiteral("destination-city"), QStringLiteral("kota tujuan"), &KotaTujuanFields,
                         &KotaTujuanTable),
        referenceCommand(QStringLiteral("requirement"), QStringLiteral("syarat"), &SyaratFields, &SyaratTable),
        referenceCommand(QStringLiteral("institution"), QStringLiteral("instansi"), &InstansiFields, &InstansiTable),
        regionCommand(QStringLiteral("province"), QStringLiteral("propinsi"), rlPropinsi, &PropinsiFields),
        regionCommand(QStringLiteral("city"), QStringLiteral("kota"), rlKota, &KotaFields),
        regionCommand(QStringLiteral("district"), QStringLiteral("kecamatan"), rlKecamatan, &KecamatanFields),
        regionCommand(QStringLiteral("village"), QStringLiteral("kelurahan"), rlKelurahan, &KelurahanFields),
        riwayatDokumenCommand(QStringLiteral("passport"), QStringLiteral("riwayat paspor"), &RiwayatPasporFields,
                              &RiwayatPasporKind),
        JsonSaveCommand<TPerusahaanInput>(
            QStringLiteral("organisation save"),
            QStringLiteral("organisation save --json FILE simpan perusahaan / organisasi (perusahaan)"),
            &PerusahaanFields,
            [](TKxConnection &connection, TPerusahaanInput &in) {
                return SavedAnswer(QStringLiteral("idprsh"), SavePerusahaan(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadPerusahaan(connection, id); }),
        JsonSaveCommand<TBiayaLuarInput>(
            QStringLiteral("outside-cost save"),
            QStringLiteral("outside-cost save --json FILE simpan jenis biaya luar (biayaluar)"), &BiayaLuarFields,
            [](TKxConnection &connection, TBiayaLuarInput &in) {
                return SavedAnswer(QStringLiteral("idbiayaluar"), SaveBiayaLuar(connection, in));
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadBiayaLuarInput(connection, id); }),
        riwayatDokumenCommand(QStringLiteral("visa"), QStringLiteral("riwayat visa"), &RiwayatVisaFields, &RiwayatVisaKind),
    };
}
