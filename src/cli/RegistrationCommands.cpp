// jelavactl commands of the registrations and their payments: the very
// services the registration and payment forms call.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "partners/AgenDaftarService.h"
#include "followup/CancellationService.h"
#include "followup/DocumentInputService.h"
#include "followup/HandoverService.h"
#include "followup/LetterService.h"
#include "masters/CurrencyRates.h"
#include "registration/NewRegistration.h"
#include "registration/RegistrationService.h"
#include "followup/TransferService.h"
#include "followup/TravelDocumentLink.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

#include <QFile>

namespace {

// Takes the id from the third command word. For example, "registration delete 42" splits into
// three words and gives 42. Any other word count, a non-number, zero or a negative value throws
// EValidation quoting the usage text.
qint64 registrationIdArgument(const CliContext &c, const QString &usage)
{
    bool ok = false;
    // With the wrong number of words the conversion is never tried, so ok stays false and the
    // check below rejects it.
    const qint64 id = c.words.size() == 3 ? c.words[2].toLongLong(&ok) : 0;
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("Pemakaian: jelavactl %1").arg(usage));
    return id;
}

// A new registration takes from its package what the form fills in when
// the package is chosen, unless the JSON says otherwise.
void applyPackageDefaults(TKxConnection &connection, const TJson &object, TPendaftaranInput &in)
{
    // Only a new registration (no id) that names a package gets defaults. A stored one keeps its
    // values, and without a package there is nothing to copy from.
    if (!in.id.isNull() || in.idPaketTravel.isNull())
        return;
    const TPaketPilihan paket = LoadPaketPilihan(connection, in.idPaketTravel);
    // Each default applies only when the key is missing from the JSON object. If the key is
    // present, whatever its value, the value ReadJson already set stays.
    if (!object.contains(QStringLiteral("kodeuangpaket")))
        in.kodeUangPaket = paket.kodeUang;
    if (!object.contains(QStringLiteral("biayapaket")))
        in.biayaPaket = paket.harga;
    if (!object.contains(QStringLiteral("kurspaket")))
        in.kursPaket = in.kodeUangPaket == paket.kodeUang ? paket.kurs : TodaysRate(connection, in.kodeUangPaket);
    // An invalid package date or a null room type is not copied, so the registration keeps its own
    // value.
    if (!object.contains(QStringLiteral("blnthnberangkat")) && paket.blnThnBerangkat.isValid())
        in.blnThnBerangkat = paket.blnThnBerangkat;
    if (!object.contains(QStringLiteral("idtipekamar")) && !paket.idTipeKamar.isNull())
        in.idTipeKamar = paket.idTipeKamar;
    if (!object.contains(QStringLiteral("idkaryawan")))
        in.idKaryawan = CurrentUser.employeeId;
    if (!object.contains(QStringLiteral("hubungan")))
        in.hubungan = QStringLiteral("Sendiri");
    // The facility and passport defaults need the peserta, so they are skipped when idPeserta is
    // null.
    if (!in.idPeserta.isNull()) {
        // ifnull turns a missing jnskelamin into an empty string. If no peserta row matches, the
        // dataset is empty and an empty QString is passed below instead.
        const auto sex = connection.select(
            QStringLiteral("select ifnull(jnskelamin, '') from peserta where idpeserta = %1").arg(in.idPeserta.toLongLong()));
        if (!object.contains(QStringLiteral("pendaftarfasilitas")))
            in.fasilitas = LoadPaketFasilitas(connection, in.idPaketTravel, sex->isEmpty() ? QString() : sex->textAt(0, 0));
        if (!object.contains(QStringLiteral("paspor")))
            in.paspor = LatestPaspor(connection, in.idPeserta);
    }
}

// A partner registration's own keys: "rincian_piutang" (0 per participant,
// 1 per package) and "buat_booking" (Yes to creating a missing booking).
TJson withoutPartnerKeys(const TJson &object, TAgenDaftarOptions &options, bool &perPaketGiven)
{
    // The flag is reset on every call. Input that is not an object is returned unchanged, and the
    // options are left as they were.
    perPaketGiven = false;
    if (!object.isObject())
        return object;
    TJson rest = TJson::object();
    // Removes the partner keys so that ReadJson with PendaftaranFields never sees them. Every
    // other key is copied as it is.
    for (const auto &[key, value] : object.members()) {
        if (key == QLatin1String("rincian_piutang")) {
            options.rincianPiutang = int(JsonValue::toInteger(value, key));
            perPaketGiven = true;
        } else if (key == QLatin1String("buat_booking")) {
            options.buatBooking = JsonValue::toBool(value, key);
        } else {
            rest.insert(key, value);
        }
    }
    return rest;
}

// A new partner registration takes the booking's price when it has one,
// and the package's facilities for everybody.
void applyPartnerDefaults(TKxConnection &connection, const TJson &object, TPendaftaranInput &in)
{
    // Only a new registration that names both a partner and a package gets these defaults.
    if (!in.id.isNull() || in.idAgen.isNull() || in.idPaketTravel.isNull())
        return;
    const TBookingPrice price = BookingPrice(connection, in.idAgen, in.idPaketTravel);
    // The booking's price replaces the package price only when a booking price was found and
    // biayapaket is absent. The currency and rate then follow that price unless the JSON gives
    // them. This runs after applyPackageDefaults, so it overrides values set there.
    if (price.found && !object.contains(QStringLiteral("biayapaket"))) {
        in.biayaPaket = price.biayaPaket;
        if (!object.contains(QStringLiteral("kodeuangpaket")))
            in.kodeUangPaket = price.kodeUang;
        if (!object.contains(QStringLiteral("kurspaket")))
            in.kursPaket = TodaysRate(connection, in.kodeUangPaket);
    }
    // Whenever pendaftarfasilitas is absent, the partner facility list replaces the list
    // applyPackageDefaults chose from the peserta's jnskelamin.
    if (!object.contains(QStringLiteral("pendaftarfasilitas")))
        in.fasilitas = LoadPaketFasilitasMitra(connection, in.idPaketTravel);
}

// The flow is: strip the partner keys, load the stored registration if the JSON names one, overlay
// the JSON, add the defaults, save by the regular or partner route, then print the id, number,
// per-currency totals and lunas.
int saveRegistration(const CliContext &c)
{
    TAgenDaftarOptions options;
    bool perPaketGiven = false;
    const TJson object = withoutPartnerKeys(ReadJsonInput(c), options, perPaketGiven);
    TKxConnection &connection = ServiceConnection(c);
    TPendaftaranInput in;
    // When a key is present, the stored input is loaded first so that fields the JSON leaves out
    // keep their stored values.
    const QVariant key = JsonKey(object, PendaftaranFields());
    if (!key.isNull())
        in = LoadPendaftaran(connection, key.toLongLong()).input;
    ReadJson(in, object, PendaftaranFields());
    // The order matters: partner defaults run second and may overwrite the price, currency, rate
    // and facilities set by the package defaults.
    applyPackageDefaults(connection, object, in);
    applyPartnerDefaults(connection, object, in);
    // A stored partner registration keeps its receivable mode unless told.
    if (!perPaketGiven && !in.idBooking.isNull())
        options.rincianPiutang = rpPerPaket;
    // A stored registration is saved by the route of its stored partner
    // (the save refuses a change of partner); a new one by the one it names.
    const QVariant idAgen = key.isNull() ? in.idAgen : LoadPendaftaranState(connection, key.toLongLong()).idAgen;
    // A null partner id means SavePendaftaran; any partner id means SaveAgenDaftar with the
    // collected options.
    const TSavedPendaftaran saved = idAgen.isNull() ? SavePendaftaran(connection, in) : SaveAgenDaftar(connection, in, options);
    TJson answer = SavedAnswer(QStringLiteral("idpendaftaran"), saved.id, saved.nomor);
    TJson biaya = TJson::array();
    // Each TTotalBiaya becomes one pendaftarbiaya line with its currency, amount and starting rate
    // (kursawal).
    for (const TTotalBiaya &t : saved.biaya) {
        TJson line = TJson::object();
        line.insert(QStringLiteral("kodeuang"), TJson::string(t.kodeUang));
        line.insert(QStringLiteral("biaya"), TJson::number(t.biaya));
        line.insert(QStringLiteral("kursawal"), TJson::number(t.kurs));
        biaya.append(line);
    }
    answer.insert(QStringLiteral("pendaftarbiaya"), biaya);
    answer.insert(QStringLiteral("lunas"), TJson::boolean(saved.lunas));
    PrintJson(answer);
    return ExitOk;
}

int deleteRegistration(const CliContext &c)
{
    const qint64 id = registrationIdArgument(c, QStringLiteral("registration delete IDPENDAFTARAN"));
    TKxConnection &connection = ServiceConnection(c);
    // The stored partner decides the route: no partner uses DeletePendaftaran, a partner uses
    // DeleteAgenDaftar.
    if (LoadPendaftaranState(connection, id).idAgen.isNull())
        DeletePendaftaran(connection, id);
    else
        DeleteAgenDaftar(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("idpendaftaran"), id));
    return ExitOk;
}

// ---- cancellations, transfers and the follow-up documents

TJson figuresJson(const TPembatalanFigures &f)
{
    // The cancellation figures use fixed key names. sudahbayar is computed by sudahBayar(); the
    // other values are read from stored fields.
    TJson figures = TJson::object();
    figures.insert(QStringLiteral("hargapaket"), TJson::number(f.totalBiaya));
    figures.insert(QStringLiteral("sudahbayar"), TJson::number(f.sudahBayar()));
    figures.insert(QStringLiteral("biayapembatalan"), TJson::number(f.biayaPembatalan));
    figures.insert(QStringLiteral("bayarpembatalan"), TJson::number(f.bayarPembatalan));
    figures.insert(QStringLiteral("pengembalian"), TJson::number(f.pengembalian));
    return figures;
}

// The stored cancellation when the JSON asks to re-save it, so that the
// keys left out keep their stored values.
template <class T>
void startCancellation(TKxConnection &connection, const TJson &object, T &in)
{
    // A re-save needs the key ubah to be present and true. Without it, a new cancellation starts
    // from an empty input.
    const bool ubah = object.contains(QStringLiteral("ubah")) && JsonValue::toBool(object[QStringLiteral("ubah")], QStringLiteral("ubah"));
    if (ubah && object.contains(QStringLiteral("idpendaftaran"))) {
        const QVariant id = JsonValue::toId(object[QStringLiteral("idpendaftaran")], QStringLiteral("idpendaftaran"));
        if (!id.isNull())
            static_cast<TPembatalanInput &>(in) = LoadPembatalanData(connection, id.toLongLong()).input;
    }
    // The current user is the default employee only when the JSON gives none and none was loaded.
    if (!object.contains(QStringLiteral("idkaryawan")) && in.idKaryawan.isNull())
        in.idKaryawan = CurrentUser.employeeId;
}

int saveCancellation(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TPembatalanInput in;
    // startCancellation runs before ReadJson, so keys in the JSON override the loaded values.
    startCancellation(connection, object, in);
    ReadJson(in, object, PembatalanFields());
    const TSavedPembatalan saved = SavePembatalan(connection, in);
    TJson answer = SavedAnswer(QStringLiteral("idpendaftaran"), saved.idPendaftaran, saved.nomor);
    const TJson figures = figuresJson(saved.figures);
    // The cancellation figures are merged into the top level of the answer. The transfer answer
    // instead nests them under "pembatalan".
    for (const auto &[key, value] : figures.members())
        answer.insert(key, value);
    PrintJson(answer);
    return ExitOk;
}

int undoCancellation(const CliContext &c)
{
    const qint64 id = registrationIdArgument(c, QStringLiteral("cancellation undo IDPENDAFTARAN"));
    TKxConnection &connection = ServiceConnection(c);
    UndoPembatalan(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("idpendaftaran"), id));
    return ExitOk;
}

int saveTransfer(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TPindahPaketInput in;
    // A transfer reuses the cancellation start, so ubah re-loads the stored cancellation for it
    // too.
    startCancellation(connection, object, in);
    ReadJson(in, object, PindahPaketFields());
    const TSavedPindahPaket saved = SavePindahPaket(connection, in);
    // idpendaftaran in the answer is the new registration. The old one is reported separately as
    // idpendaftaran_lama.
    TJson answer = SavedAnswer(QStringLiteral("idpendaftaran"), saved.idPendaftaranBaru, saved.nomorPendaftaran);
    answer.insert(QStringLiteral("idpendaftaran_lama"), TJson::number(saved.idPendaftaranLama));
    answer.insert(QStringLiteral("nomor_pembatalan"), TJson::string(saved.nomorPembatalan));
    answer.insert(QStringLiteral("idbooking"), TJson::fromVariant(saved.idBooking));
    answer.insert(QStringLiteral("lunas"), TJson::boolean(saved.lunas));
    answer.insert(QStringLiteral("pembatalan"), figuresJson(saved.figures));
    TJson biaya = TJson::array();
    // Each balance row also reports titipan next to the amount and the starting rate.
    for (const TBalanceRow &row : saved.biaya) {
        TJson line = TJson::object();
        line.insert(QStringLiteral("kodeuang"), TJson::string(row.kodeUang));
        line.insert(QStringLiteral("biaya"), TJson::number(row.biaya));
        line.insert(QStringLiteral("titipan"), TJson::number(row.titipan));
        line.insert(QStringLiteral("kursawal"), TJson::number(row.kursAwal));
        biaya.append(line);
    }
    answer.insert(QStringLiteral("pendaftarbiaya"), biaya);
    PrintJson(answer);
    return ExitOk;
}

int saveHandover(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TPemberianFasilitasInput in;
    // The current user is set before ReadJson, so an idKaryawan in the JSON replaces it.
    in.idKaryawan = CurrentUser.employeeId;
    ReadJson(in, object, PemberianFasilitasFields());
    const TSavedPemberianFasilitas saved = SavePemberianFasilitas(connection, in);
    TJson answer = SavedAnswer(QStringLiteral("idpemberianfasilitas"), saved.id, saved.nomor);
    // statusfasilitas reports the saved lengkap flag.
    answer.insert(QStringLiteral("statusfasilitas"), TJson::boolean(saved.lengkap));
    PrintJson(answer);
    return ExitOk;
}

int saveDocuments(const CliContext &c)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    TInputDokumenInput in;
    ReadJson(in, object, InputDokumenFields());
    for (TDokumenLine &line : in.dokumen) {
        // Every line given applies; a picture file replaces the stored one.
        line.disyaratkan = true;
        if (line.imgFile.isEmpty())
            continue;
        // The whole file is read into memory. If it cannot be opened, EValidation is thrown,
        // naming the file and the field path pendaftardokumen.img_file.
        QFile file(line.imgFile);
        if (!file.open(QIODevice::ReadOnly))
            throw EValidation(QStringLiteral("File %1 tidak bisa dibuka: %2").arg(line.imgFile, file.errorString()),
                              QStringLiteral("pendaftardokumen.img_file"));
        line.img = file.readAll();
        // Only lines that carry a file are marked gantiGambar.
        line.gantiGambar = true;
    }
    const int count = SaveInputDokumen(connection, in);
    TJson answer = SavedAnswer(QStringLiteral("idpendaftaran"), in.idPendaftaran);
    // jumlah is the count SaveInputDokumen returns.
    answer.insert(QStringLiteral("jumlah"), TJson::number(qint64(count)));
    PrintJson(answer);
    return ExitOk;
}

int linkDocument(const CliContext &c, const TLinkedDocumentKind &kind)
{
    const TJson object = ReadJsonInput(c);
    TKxConnection &connection = ServiceConnection(c);
    QVariant idPendaftaran;
    QVariant idDocument;
    // Only idpendaftaran and the kind's own id column are accepted, and any other key throws. A
    // key left out leaves its QVariant null when it is passed to LinkTravelDocument.
    for (const auto &[key, value] : object.members()) {
        if (key == QLatin1String("idpendaftaran"))
            idPendaftaran = JsonValue::toId(value, key);
        else if (key == kind.idColumn)
            idDocument = JsonValue::toId(value, key);
        else
            throw EValidation(QStringLiteral("Kunci \"%1\" tidak dikenal untuk pendaftaran").arg(key), key);
    }
    LinkTravelDocument(connection, kind, idPendaftaran, idDocument);
    TJson answer = SavedAnswer(QStringLiteral("idpendaftaran"), idPendaftaran);
    // The answer echoes the document id under the kind's column name, for example idpaspor for a
    // passport link.
    answer.insert(kind.idColumn, TJson::fromVariant(idDocument));
    PrintJson(answer);
    return ExitOk;
}

int linkPassport(const CliContext &c)
{
    // Passport and visa links share linkDocument and differ only in the kind they pass.
    return linkDocument(c, PasporKind());
}

int linkVisa(const CliContext &c)
{
    return linkDocument(c, VisaKind());
}

int deleteLetter(const CliContext &c)
{
    // A letter id is read with the same three-word check as a registration id; only the usage text
    // differs.
    const qint64 id = registrationIdArgument(c, QStringLiteral("letter delete IDSURATREKOM"));
    TKxConnection &connection = ServiceConnection(c);
    DeleteSuratRekom(connection, id);
    PrintJson(SavedAnswer(QStringLiteral("idsuratrekom"), id));
    return ExitOk;
}

// Builds a command from its name, usage and handler. The options list names the options that take
// a value.
CliCommand registrationCommand(const char *name, const char *usage, int (*run)(const CliContext &), QStringList options)
{
    CliCommand c{QString::fromLatin1(name), QString::fromLatin1(usage), run};
    c.valueOptions = options;
    return c;
}

} // namespace

std::vector<CliCommand> RegistrationCommands()
{
    // Commands that read a JSON file accept --json and --as; the commands that take an id accept
    // only --as.
    const QStringList json{QStringLiteral("json"), QStringLiteral("as")};
    const QStringList as{QStringLiteral("as")};
    return {
        registrationCommand("registration save",
                "registration save --json FILE simpan pendaftaran (pendaftarwaris, pendaftarbiayalain, pendaftarfasilitas, paspor)",
                saveRegistration, json),
        registrationCommand("registration delete", "registration delete ID       hapus pendaftaran (barang kembali ke stok)",
                deleteRegistration, as),
        registrationCommand("cancellation save", "cancellation save --json FILE  simpan pembatalan pendaftaran (ubah: true menyimpan ulang)",
                saveCancellation, json),
        registrationCommand("cancellation undo", "cancellation undo ID          urungkan pembatalan pendaftaran ID", undoCancellation, as),
        registrationCommand("transfer save", "transfer save --json FILE     pindah paket (idpakettravel_baru, buat_booking)", saveTransfer, json),
        registrationCommand("handover save", "handover save --json FILE     simpan pemberian fasilitas (pemberianfasilitasdtl)", saveHandover,
                json),
        registrationCommand("documents save", "documents save --json FILE    simpan dokumen persyaratan (pendaftardokumen, img_file)",
                saveDocuments, json),
        registrationCommand("registration link-passport", "registration link-passport --json FILE  paspor pendaftaran (idpendaftaran, idpaspor)",
                linkPassport, json),
        registrationCommand("registration link-visa", "registration link-visa --json FILE  visa pendaftaran (idpendaftaran, idvisa)", linkVisa,
                json),
        JsonSaveCommand<TSuratRekomInput>(
            QStringLiteral("letter save"), QStringLiteral("letter save --json FILE       simpan surat rekomendasi (pendaftarrekom)"),
            &SuratRekomFields,
            [](TKxConnection &connection, TSuratRekomInput &in) {
                // Only a new letter without an employee gets the current user; a stored letter
                // keeps its own.
                if (in.id.isNull() && in.idKaryawan.isNull())
                    in.idKaryawan = CurrentUser.employeeId;
                const TSavedSuratRekom saved = SaveSuratRekom(connection, in);
                return SavedAnswer(QStringLiteral("idsuratrekom"), saved.id, saved.nomor);
            },
            [](TKxConnection &connection, const QVariant &id) { return LoadSuratRekom(connection, id.toLongLong()).input; }),
        registrationCommand("letter delete", "letter delete ID              hapus surat rekomendasi", deleteLetter, as),
    };
}
