/*
 * Moves a registration to another travel package: the old registration is cancelled and a copy is
 * inserted on the new package, all inside one numbered transaction. SavePindahPaket checks the
 * right, normalizes and validates the input, then runs saveInTransaction. That step locks the old
 * registration and the target package, plans what the new registration owes and which money it
 * carries over, and refuses before any write when the carried money exceeds the new total. It then
 * writes the booking (partners only), the cancellation, the month claim, the new number, the new
 * row and its lines, and the audit entries. PlanTransfer and LoadPaketTujuan do the same reads
 * without locks, for the form.
 */
#include "followup/TransferService.h"

#include "access/MenuIndex.h"
#include "registration/PendaftaranInput.h"
#include "registration/RegistrationService.h"
#include "registration/PilgrimMonth.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/Messages.h"
#include "units/RowReader.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

#include <QHash>
#include <algorithm>

namespace {

// Built once on the first call, this holds the table, number column, duplicate-number message and
// key column that TakeDocumentNumber uses for registration numbers.
const TDocumentNumberTarget &registrationNumbers()
{
    static const TDocumentNumberTarget target{QStringLiteral("pendaftaran"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor bukti sudah ada"), QStringLiteral("idpendaftaran")};
    return target;
}

// Save and preview both price from this one map, keyed by currency code, so a package's kurs and
// the plan's rates come from the same lookup.
QHash<QString, Decimal> todaysRates(TKxConnection &connection)
{
    return LoadCurrencyRates(connection).rates;
}

// With lock set, the package row is read in share mode, so nobody can change its price or month
// before the transfer commits; previews pass false. A currency missing from the rate map falls
// back to a rate of 1.
TPaketTujuan paketTujuan(TKxConnection &connection, qint64 idPaket, const QHash<QString, Decimal> &rates, bool lock)
{
    const auto row = connection.select(QStringLiteral("select idpakettravel, nama, blnthnberangkat, kodeuang, harga from pakettravel "
                                                      "where idpakettravel = %1%2")
                                           .arg(idPaket)
                                           .arg(lock ? QStringLiteral(" lock in share mode") : QString()));
    // The error names idpakettravel_baru, so the refusal is tied to the form's package field and
    // not to the registration.
    Check(!row->isEmpty(), QStringLiteral("Paket perjalanan tidak ditemukan"), QStringLiteral("idpakettravel_baru"));
    TPaketTujuan paket;
    const TKxRowReader in(*row);
    paket.id = in.integer(0, "idpakettravel");
    paket.nama = in.text(0, "nama");
    const QDate berangkat = in.date(0, "blnthnberangkat");
    // Departure dates are normalized to the first day of their month, so a departure on the 17th
    // is stored as the 1st. A null or invalid date stays invalid, and saveInTransaction refuses
    // it.
    if (berangkat.isValid())
        paket.blnThnBerangkat = QDate(berangkat.year(), berangkat.month(), 1);
    paket.kodeUang = in.text(0, "kodeuang");
    paket.harga = in.decimal(0, "harga");
    paket.kurs = rates.value(paket.kodeUang, Decimal(1));
    return paket;
}

// Only what plan and the copy need from the old registration: its package, whether it is a
// guide's, and its other-cost lines.
struct TOldRegistration
{
    qint64 idPaket = 0;
    bool pembimbing = false;
    std::vector<TPendaftarBiayaLain> biayaLain;
};

TOldRegistration oldRegistration(TKxConnection &connection, qint64 id)
{
    TOldRegistration old;
    const auto reg = connection.select(
        QStringLiteral("select idpakettravel, pembimbing from pendaftaran where idpendaftaran = %1").arg(id));
    Check(!reg->isEmpty(), QStringLiteral("Data tidak ditemukan"), QStringLiteral("idpendaftaran"));
    old.idPaket = reg->valueAt(0, 0).toLongLong();
    old.pembimbing = reg->valueAt(0, 1).toInt() != 0;
    // The other-cost lines are read in idx order so TotalBiaya sees them as the registration lists
    // them. Members the query does not read are left empty or zero.
    const auto lines = connection.select(QStringLiteral("select idbiayalain, kodeuang, biaya, potongan, kurs from pendaftarbiayalain "
                                                        "where idpendaftaran = %1 order by idx")
                                             .arg(id));
    const TKxRowReader in(*lines);
    for (int r = 0; r < in.count(); ++r)
        old.biayaLain.push_back({in.integer(r, "idbiayalain"), QString(), in.text(r, "kodeuang"), in.decimal(r, "biaya"),
                                 in.decimal(r, "potongan"), in.decimal(r, "kurs"), 0});
    return old;
}

// The new registration's currencies: what it owes (the new price and the
// carried other costs, by the registration's own totals) and, in every
// currency the old one was paid or held money in, that money as a deposit.
TTransferPlan plan(const TOldRegistration &old, const TPaketTujuan &paket, const std::vector<TBalanceRow> &oldLines,
                   const QHash<QString, Decimal> &rates)
{
    // A registration input is built so TotalBiaya works out the owed amounts exactly as a fresh
    // registration on the new package would.
    TPendaftaranInput in;
    in.kodeUangPaket = paket.kodeUang;
    in.biayaPaket = paket.harga;
    in.kursPaket = paket.kurs;
    in.pembimbing = old.pembimbing;
    in.biayaLain = old.biayaLain;
    const auto rateOf = [&](const QString &code) { return rates.value(code, Decimal(1)); };
    TTransferPlan p;
    for (const TTotalBiaya &t : TotalBiaya(in, rateOf)) {
        TBalanceRow row;
        row.kodeUang = t.kodeUang;
        row.biaya = t.biaya;
        row.kursAwal = t.kurs;
        // kursAwal keeps the rate TotalBiaya priced the line with; kurs is today's rate from the
        // same map, and it is the one used for the totals below.
        row.kurs = rateOf(t.kodeUang);
        p.biaya.push_back(row);
    }
    // Money paid plus money held merges by currency into the owed rows. For example, with USD 1000
    // paid and USD 200 held, the USD row gets titipan 1200. IDR paid when only USD is owed adds an
    // IDR row with biaya 0 that holds only titipan. Currencies with no money add no row.
    for (const TBalanceRow &line : oldLines) {
        const Decimal money = line.bayar + line.titipan;
        if (money.isZero())
            continue;
        auto row = std::find_if(p.biaya.begin(), p.biaya.end(), [&](const TBalanceRow &r) { return r.kodeUang == line.kodeUang; });
        if (row == p.biaya.end()) {
            TBalanceRow added;
            added.kodeUang = line.kodeUang;
            added.kurs = rateOf(line.kodeUang);
            added.kursAwal = added.kurs;
            p.biaya.push_back(added);
            // The iterator is taken again after push_back, because the push may reallocate and
            // leave the earlier end() invalid.
            row = p.biaya.end() - 1;
        }
        row->titipan += money;
    }
    // Both totals are in the reference currency. For example, biaya 2000 at kurs 15000 adds
    // 30,000,000 to totalBiaya, and titipan 1200 at the same rate adds 18,000,000 to dibawa.
    for (const TBalanceRow &row : p.biaya) {
        p.totalBiaya += row.biaya * row.kurs;
        p.dibawa += row.titipan * row.kurs;
    }
    return p;
}

void checkFits(const TTransferPlan &p)
{
    // Carried money equal to the new total passes; only an excess is refused.
    Check(p.dibawa <= p.totalBiaya, TransferExceedsMessage(), QStringLiteral("idpakettravel_baru"));
}

// The partner's booking of the new package, made when there is none and
// the user agreed.
QVariant partnerBooking(TKxConnection &tx, const TPindahPaketInput &in, const QVariant &idAgen, const TPaketTujuan &paket)
{
    // The partner's oldest booking of the package is used when several exist. Locking it for
    // update keeps it in place until the new registration is written.
    const QString lookup = QStringLiteral("select idbooking from booking where idagen = %1 and idpakettravel = %2 "
                                          "order by idbooking limit 1")
                               .arg(idAgen.toLongLong())
                               .arg(paket.id);
    auto found = tx.select(lookup + QStringLiteral(" for update"));
    if (!found->isEmpty())
        return found->valueAt(0, 0).toLongLong();
    // With no booking and no Yes from the user, the save stops here, before anything is inserted.
    Check(in.buatBooking, BookingMissingMessage(), QStringLiteral("buat_booking"));
    TKxSQL sql;
    sql.TableName = QStringLiteral("booking");
    // The booking takes the form's date when one was given, otherwise the server's now(), just as
    // the new registration does.
    sql.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    sql.Set(QStringLiteral("idkaryawan"), SqlLiteral(in.idKaryawan));
    sql.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    sql.Set(QStringLiteral("idagen"), QString::number(idAgen.toLongLong()));
    sql.Set(QStringLiteral("idpakettravel"), QString::number(paket.id));
    sql.Set(QStringLiteral("kodeuang"), QuoteStr(paket.kodeUang));
    sql.Set(QStringLiteral("biayapaket"), FloatToSQL(paket.harga));
    tx.exec(sql.InsertText());
    return qint64(tx.lastInsertId());
}


// The new registration: a copy of the old one on the new package.
qint64 insertRegistration(TKxConnection &tx, qint64 oldId, const TPindahPaketInput &in, const QString &nomor,
                          const TPaketTujuan &paket, bool pembimbing, bool lunas, bool fasilitasLengkap)
{
    // These columns are copied verbatim from the old row by the insert-select below; every other
    // column gets a fresh value.
    const QStringList copied{
        QStringLiteral("idpeserta"), QStringLiteral("pernahhajiumroh"), QStringLiteral("tahunhajiumroh"),
        QStringLiteral("hubungan"), QStringLiteral("ketentuanlain"), QStringLiteral("pembimbing"),
        QStringLiteral("idkotacabang"), QStringLiteral("idagen"), QStringLiteral("buatpaspor"), QStringLiteral("cekmedis"),
        QStringLiteral("statuscekmedis"), QStringLiteral("statuspaspor"),
        QStringLiteral("idpaspor"), QStringLiteral("statusvisa"), QStringLiteral("idvisa"), QStringLiteral("tanpadp"),
        QStringLiteral("idtipekamar"), QStringLiteral("idtempatkerjapeserta")};
    QStringList columns;
    QStringList values;
    // Columns and values are appended in pairs, so the two lists always line up by index when they
    // are joined.
    const auto set = [&](const QString &column, const QString &value) {
        columns << column;
        values << value;
    };
    set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    set(QStringLiteral("nomor"), QuoteStr(nomor));
    set(QStringLiteral("idkaryawan"), SqlLiteral(in.idKaryawan));
    set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    set(QStringLiteral("idpakettravel"), QString::number(paket.id));
    set(QStringLiteral("blnthnberangkat"), QuoteDateSQL(paket.blnThnBerangkat));
    set(QStringLiteral("idbooking"), QStringLiteral("null"));
    set(QStringLiteral("kodeuangpaket"), QuoteStr(paket.kodeUang));
    set(QStringLiteral("biayapaket"), FloatToSQL(pembimbing ? Decimal() : paket.harga));
    set(QStringLiteral("kurspaket"), FloatToSQL(paket.kurs));
    set(QStringLiteral("posted"), QStringLiteral("0"));
    set(QStringLiteral("nojurnal"), QStringLiteral("null"));
    set(QStringLiteral("statusjadwal"), QStringLiteral("0"));
    set(QStringLiteral("nokursiberangkat"), QStringLiteral("''"));
    set(QStringLiteral("nokursipulang"), QStringLiteral("''"));
    set(QStringLiteral("statusberangkat"), QStringLiteral("0"));
    set(QStringLiteral("batal"), QStringLiteral("0"));
    set(QStringLiteral("lunas"), lunas ? QStringLiteral("1") : QStringLiteral("0"));
    set(QStringLiteral("statusfasilitas"), fasilitasLengkap ? QStringLiteral("1") : QStringLiteral("0"));
    // Copied columns are written as expressions on pd, the old row, so they are read inside the
    // same statement as the insert.
    for (const QString &column : copied)
        set(column, QStringLiteral("pd.") + QuoteIdent(column));
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QuoteIdent(column);
    // The old row was locked by LockRegistration earlier in the transaction, so the select reads
    // it unchanged.
    tx.exec(QStringLiteral("insert into pendaftaran (%1) select %2 from pendaftaran pd where pd.idpendaftaran = %3")
                .arg(quoted.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
                .arg(oldId));
    return qint64(tx.lastInsertId());
}

// One facility line of the new registration.
struct TCarriedFasilitas
{
    qint64 idBarang = 0;
    Decimal qty;            // due
    Decimal qtyFasilitas;   // the package's quantity (0: not in the package)
    Decimal qtyDiberikan;   // already handed out on the old registration
};

// The new registration's facilities: the new package's list for the
// pilgrim's sex. Goods the old registration already handed out (at
// registration or by a handover) stay handed out: they are recorded on the
// new line (a line of their own when the new package does not include
// them), due at least what was handed out, and never taken from stock again
// (qtylangsung stays 0: the stock moved with the old registration's own
// documents, which the stock card shows).
std::vector<TCarriedFasilitas> carriedFasilitas(TKxConnection &tx, qint64 oldId, qint64 idPeserta, qint64 idPaket)
{
    std::vector<std::pair<qint64, Decimal>> handed;
    // Handed-out quantities are summed per good, keeping only goods with a positive total, in the
    // order the goods first appear on the old registration.
    const auto given = tx.select(QStringLiteral("select idbarang, sum(qtydiberikan) from pendaftarfasilitas where idpendaftaran = %1 "
                                                "group by idbarang having sum(qtydiberikan) > 0 order by min(idx)")
                                     .arg(oldId));
    for (int r = 0; r < given->recordCount(); ++r)
        handed.emplace_back(given->valueAt(r, 0).toLongLong(), given->decimalAt(r, 1));
    const auto sex = tx.select(QStringLiteral("select jnskelamin from peserta where idpeserta = %1").arg(idPeserta));
    std::vector<TCarriedFasilitas> lines;
    // A pilgrim row that is missing gives an empty sex, and that empty value is passed to
    // LoadPaketFasilitas.
    for (const TPendaftarFasilitas &paketLine : LoadPaketFasilitas(tx, idPaket, sex->isEmpty() ? QString() : sex->textAt(0, 0))) {
        TCarriedFasilitas line{paketLine.idBarang.toLongLong(), paketLine.qty, paketLine.qtyFasilitas, Decimal()};
        const auto given = std::find_if(handed.begin(), handed.end(), [&](const auto &h) { return h.first == line.idBarang; });
        if (given != handed.end()) {
            line.qtyDiberikan = given->second;
            // Due is raised to at least what was handed out. With a package qty of 1 and 2 already
            // given, the line becomes qty 2 and qtyDiberikan 2, which counts as complete.
            line.qty = std::max(line.qty, line.qtyDiberikan);
            // Matched goods are erased, so whatever remains afterwards is exactly the goods the
            // new package does not include.
            handed.erase(given);
        }
        lines.push_back(line);
    }
    for (const auto &[idBarang, qty] : handed)
        lines.push_back({idBarang, qty, Decimal(), qty});
    return lines;
}

bool fasilitasLengkap(const std::vector<TCarriedFasilitas> &lines)
{
    // Complete only when every line is fully handed out. An empty list counts as complete, because
    // all_of over nothing is true.
    return std::all_of(lines.begin(), lines.end(), [](const TCarriedFasilitas &l) { return l.qtyDiberikan >= l.qty; });
}

void copyLines(TKxConnection &tx, qint64 oldId, qint64 newId, bool pembimbing, const std::vector<TBalanceRow> &biaya,
               const std::vector<TCarriedFasilitas> &fasilitas)
{
    QStringList batch;
    // Heirs keep their old idx. Facility lines are renumbered from 1 in the order carriedFasilitas
    // produced them.
    batch << QStringLiteral("insert into pendaftarwaris (idpendaftaran, idx, nama, tgllahir, hubungan, keterangan) "
                            "select %2, idx, nama, tgllahir, hubungan, keterangan from pendaftarwaris where idpendaftaran = %1")
                 .arg(oldId)
                 .arg(newId);
    TKxSQL goods;
    goods.TableName = QStringLiteral("pendaftarfasilitas");
    goods.Fields = {QStringLiteral("idpendaftaran"), QStringLiteral("idx"), QStringLiteral("idbarang"), QStringLiteral("qty"),
                    QStringLiteral("qtyfasilitas"), QStringLiteral("qtydiberikan"), QStringLiteral("qtylangsung")};
    int idx = 0;
    for (const TCarriedFasilitas &line : fasilitas)
        goods.AddRow({QString::number(newId), QString::number(++idx), QString::number(line.idBarang), FloatToSQL(line.qty),
                      FloatToSQL(line.qtyFasilitas), FloatToSQL(line.qtyDiberikan), QStringLiteral("0")});
    if (!goods.Rows().empty())
        batch << goods.InsertText();
    // A guide owes nothing: no other costs go with him.
    if (!pembimbing)
        batch << QStringLiteral("insert into pendaftarbiayalain (idpendaftaran, idx, idbiayalain, kodeuang, biaya, potongan, kurs) "
                                "select %2, idx, idbiayalain, kodeuang, biaya, potongan, kurs from pendaftarbiayalain "
                                "where idpendaftaran = %1")
                     .arg(oldId)
                     .arg(newId);
    // bayar is 0 on every row because the payments stay on the old registration; the money reaches
    // the new one only as titipan.
    TKxSQL sql;
    sql.TableName = QStringLiteral("pendaftarbiaya");
    sql.Fields = {QStringLiteral("idpendaftaran"), QStringLiteral("kodeuang"), QStringLiteral("biaya"), QStringLiteral("bayar"),
                  QStringLiteral("titipan"), QStringLiteral("kursawal")};
    for (const TBalanceRow &row : biaya)
        sql.AddRow({QString::number(newId), QuoteStr(row.kodeUang), FloatToSQL(row.biaya), QStringLiteral("0"),
                    FloatToSQL(row.titipan), FloatToSQL(row.kursAwal)});
    // Empty row sets are skipped, so the batch never holds an insert with no rows; the heirs
    // statement is always sent.
    if (!sql.Rows().empty())
        batch << sql.InsertText();
    tx.execBatch(batch);
}

bool lunasOf(bool pembimbing, const std::vector<TBalanceRow> &rows)
{
    // A guide owes nothing, so he is paid up whatever the rows hold. Anyone else is judged by
    // TLedgerBalance over the new rows.
    if (pembimbing)
        return true;
    TLedgerBalance balance;
    balance.rows = rows;
    return balance.lunas();
}

TSavedPindahPaket saveInTransaction(TKxConnection &tx, const TPindahPaketInput &in)
{
    using namespace CancellationDetail;
    const qint64 oldId = in.idPendaftaran.toLongLong();
    // The old registration is locked first, so every read and check below sees it as it stands
    // until commit.
    const TLockedRegistration reg = LockRegistration(tx, oldId);
    // An existing cancellation row is locked and refused, so a registration already cancelled or
    // transferred cannot be transferred again.
    const auto stored = tx.select(QStringLiteral("select 1 from pembatalan where idpendaftaran = %1 for update").arg(oldId));
    Check(stored->isEmpty(), AlreadyCancelledMessage(), QStringLiteral("idpendaftaran"));
    const QString oleh = CheckNewCancellation(tx, reg, in);
    // A registration with a booking set (a partner paid per package) cannot move.
    Check(reg.idBooking.isNull(), QStringLiteral("Pendaftaran mitra per paket tidak dapat dipindahkan ke paket lain"),
          QStringLiteral("idpendaftaran"));

    const QHash<QString, Decimal> rates = todaysRates(tx);
    const TPaketTujuan paket = paketTujuan(tx, in.idPaketTravelBaru.toLongLong(), rates, true);
    const TOldRegistration old = oldRegistration(tx, oldId);
    Check(old.idPaket != paket.id, QStringLiteral("Paket tujuan sama dengan paket pendaftaran sekarang"),
          QStringLiteral("idpakettravel_baru"));
    Check(paket.blnThnBerangkat.isValid(), QStringLiteral("Rencana berangkat paket tujuan belum diisi"),
          QStringLiteral("idpakettravel_baru"));

    // The old balance is read inside the transaction, so the fee figures and the carried money
    // come from the same locked rows.
    const std::vector<TBalanceRow> oldLines = LoadRegistrationBalance(tx, oldId, true).rows;
    // The fee is paid at the counter; the money paid and held goes with the
    // pilgrim to the new registration, so nothing is refunded.
    TPembatalanFigures figures = CancellationFigures(oldLines, in.biayaPembatalan);
    // The fee is settled at the counter: the shortfall and the payment both equal the fee, and the
    // refund is forced to zero.
    figures.kekurangan = figures.biayaPembatalan;
    figures.bayarPembatalan = figures.biayaPembatalan;
    figures.pengembalian = Decimal();
    CheckShown(in, figures);
    const TTransferPlan newPlan = plan(old, paket, oldLines, rates);
    // All refusals happen before this point, so a refused transfer writes nothing.
    checkFits(newPlan);

    TSavedPindahPaket saved;
    saved.idPendaftaranLama = oldId;
    saved.figures = figures;
    // Only a partner registration (idAgen set) gets a booking, which the form's
    // TransferNeedsBooking question covers.
    if (!reg.idAgen.isNull())
        saved.idBooking = partnerBooking(tx, in, reg.idAgen, paket);
    saved.nomorPembatalan = InsertCancellation(tx, reg, in, oleh, oldLines, figures, QVariant());
    ClaimPilgrimMonth(tx, reg.idPeserta, paket.blnThnBerangkat, oldId, QStringLiteral("idpakettravel_baru"));
    // The new number is taken only after every check has passed and inside the transaction.
    saved.nomorPendaftaran = TakeDocumentNumber(tx, dkPendaftaran, QString(), QString(), registrationNumbers());
    saved.lunas = lunasOf(old.pembimbing, newPlan.biaya);
    // Facilities are worked out before the row is inserted, because the row's statusfasilitas
    // depends on whether every line is fully handed out.
    const std::vector<TCarriedFasilitas> fasilitas = carriedFasilitas(tx, oldId, reg.idPeserta, paket.id);
    saved.idPendaftaranBaru = insertRegistration(tx, oldId, in, saved.nomorPendaftaran, paket, old.pembimbing, saved.lunas,
                                                 fasilitasLengkap(fasilitas));
    copyLines(tx, oldId, saved.idPendaftaranBaru, old.pembimbing, newPlan.biaya, fasilitas);
    // The cancellation is linked to the new registration only once that registration's id exists.
    tx.exec(QStringLiteral("update pembatalan set idpendaftaranbaru = %1 where idpendaftaran = %2")
                .arg(saved.idPendaftaranBaru)
                .arg(oldId));
    // Two audit entries are recorded: the cancellation of the old registration, and the insert of
    // the new one together with its other-cost lines.
    TAuditedRow(tx, QStringLiteral("pembatalan"), QStringLiteral("idpendaftaran")).record(aaBatal, oldId);
    TAuditedRow(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), {QStringLiteral("pendaftarbiayalain")})
        .record(aaTambah, saved.idPendaftaranBaru);
    saved.biaya = newPlan.biaya;
    return saved;
}

// A column of the cancellation is a column of the transfer.
template <class V>
V TPindahPaketInput::*derivedMember(V TPembatalanInput::*member)
{
    // A pointer to a member of the base TPembatalanInput converts implicitly to a pointer to a
    // member of the derived TPindahPaketInput. The template over V lets std::visit convert each
    // member type the variant holds.
    return member;
}

} // namespace

const TFieldSet<TPindahPaketInput> &PindahPaketFields()
{
    // Built once on the first call. Each cancellation field is copied except ubah, which
    // SavePindahPaket always clears, and the package and booking fields are appended after them.
    static const TFieldSet<TPindahPaketInput> set = [] {
        TFieldSet<TPindahPaketInput> s{QStringLiteral("pembatalan"), {}, {}};
        for (const TField<TPembatalanInput> &field : PembatalanFields().fields) {
            if (field.column == QLatin1String("ubah"))
                continue;
            TField<TPindahPaketInput> copy;
            copy.column = field.column;
            copy.caption = field.caption;
            copy.maxLength = field.maxLength;
            copy.flags = field.flags;
            copy.choices = field.choices;
            std::visit([&](auto member) { copy.member = derivedMember(member); }, field.member);
            s.fields.push_back(copy);
        }
        s.fields.push_back({QStringLiteral("idpakettravel_baru"), &TPindahPaketInput::idPaketTravelBaru,
                            QStringLiteral("Paket Perjalanan"), 0, ffRequired | ffOption});
        s.fields.push_back({QStringLiteral("buat_booking"), &TPindahPaketInput::buatBooking, QStringLiteral("Buat booking"), 0,
                            ffOption});
        return s;
    }();
    return set;
}

TPaketTujuan LoadPaketTujuan(TKxConnection &connection, qint64 idPaket)
{
    return paketTujuan(connection, idPaket, todaysRates(connection), false);
}

bool TransferNeedsBooking(TKxConnection &connection, qint64 idPendaftaran, const QVariant &idPaketBaru)
{
    // With no package chosen there is nothing to ask.
    if (idPaketBaru.isNull())
        return false;
    const auto row = connection.select(QStringLiteral("select p.idagen, p.idbooking, (select count(*) from booking b "
                                                      "where b.idagen = p.idagen and b.idpakettravel = %2) "
                                                      "from pendaftaran p where p.idpendaftaran = %1")
                                           .arg(idPendaftaran)
                                           .arg(idPaketBaru.toLongLong()));
    // True only when the registration exists, has an agent, has no booking of its own, and the
    // agent has no booking of the new package. These are the cases where partnerBooking would need
    // buatBooking.
    return !row->isEmpty() && !row->isNullAt(0, 0) && row->isNullAt(0, 1) && row->valueAt(0, 2).toLongLong() == 0;
}

TTransferPlan PlanTransfer(TKxConnection &connection, qint64 idPendaftaran, qint64 idPaketBaru)
{
    const QHash<QString, Decimal> rates = todaysRates(connection);
    const TPaketTujuan paket = paketTujuan(connection, idPaketBaru, rates, false);
    // Nothing here is locked, so these figures can differ from the ones the save works out again
    // on locked rows.
    return plan(oldRegistration(connection, idPendaftaran), paket, LoadRegistrationBalance(connection, idPendaftaran).rows, rates);
}

TSavedPindahPaket SavePindahPaket(TKxConnection &connection, const TPindahPaketInput &input)
{
    // The right is checked before anything is read or validated.
    RequireRight(miPindahPaket, rmInsert);
    TPindahPaketInput in = input;
    // The form input is copied before it is normalized: ubah is forced false, the texts are
    // trimmed, and the fee is rounded to two decimals, so validation and the save both see the
    // same values.
    in.ubah = false;
    for (QString *text : {&in.nomor, &in.nomorUsulan, &in.alasan})
        *text = text->trimmed();
    in.biayaPembatalan = in.biayaPembatalan.rounded(2);
    // When dibatalkan is 0, the heir index is cleared before validation.
    if (in.dibatalkan == 0)
        in.idxPendaftarWaris = QVariant();
    ValidatePembatalan(in);
    // A missing package fails here, before the transaction, with the field's caption in the
    // message.
    Required(in.idPaketTravelBaru, QStringLiteral("Paket Perjalanan"), QStringLiteral("idpakettravel_baru"));
    // saveInTransaction runs inside InNumberedTransaction, so the two numbers it takes are part of
    // the same transaction as the writes.
    return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in); });
}

QString TransferExceedsMessage()
{
    return QStringLiteral("Pembayaran melebihi biaya paket baru");
}

QString BookingMissingMessage()
{
    return QStringLiteral("Data booking tidak ditemukan");
}
