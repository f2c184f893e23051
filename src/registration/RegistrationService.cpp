/*
 * Saves, loads, deletes and reprices travel registrations with their heir, cost, facility and
 * passport lines, and prepares new ones from online registrations. A save normalizes and validates
 * the input. Then, inside a numbered transaction, it locks the stored registration and the
 * pilgrim, reads rates and cost items, and plans the facility stock moves and the amounts owed per
 * currency. It writes the registration, its lines, its owed amounts and the stock changes as one
 * batch. Line tables are written by position (idx) and trimmed above the new count. Edits and
 * deletions share LoadPendaftaranState and its refusals, and hooks with a mitra flag let a caller
 * add its own steps and choose between direct and partner registrations.
 */
#include "registration/RegistrationService.h"

#include "access/MenuIndex.h"
#include "payments/LedgerBalance.h"
#include "registration/PilgrimMonth.h"
#include "stock/StockMovement.h"
#include "units/AuditTrail.h"
#include "units/CurrentUser.h"
#include "units/DocumentNumbers.h"
#include "units/DocumentVersion.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/MasterKeys.h"
#include "units/ReadAhead.h"
#include "units/RowReader.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QHash>
#include <QSet>
#include <map>

namespace {

// Built once on first use and then shared by every save; TLateDocumentNumber receives it when it
// stores and checks the registration's number.
const TDocumentNumberTarget &registrationNumberTarget()
{
    static const TDocumentNumberTarget target{QStringLiteral("pendaftaran"), QStringLiteral("nomor"),
                                              QStringLiteral("Nomor bukti sudah ada"), QStringLiteral("idpendaftaran")};
    return target;
}

// A registration with a partner is the partner registration menu's.
int registrationMenuOf(const QVariant &idAgen)
{
    // A null idAgen is a direct registration, checked against miPendaftaran; any partner id
    // selects miPendaftaranMitra. Edits and deletions pass the stored row's idAgen, and only a new
    // registration passes the input's.
    return idAgen.isNull() ? miPendaftaran : miPendaftaranMitra;
}

QString idList(const QList<qint64> &ids)
{
    // Joins the ids for an SQL in (...) list: ids 3 and 7 give "3,7". An empty list gives an empty
    // string, so pilgrimAndReferencesSql only calls this when there are ids.
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    return list.join(QLatin1Char(','));
}

QString lineField(const QString &table, const QString &column)
{
    return FieldDetail::qualified(table, column);
}

QString lineMessage(const QString &message, int number)
{
    // ("Biaya harus diisi", 2) gives "Biaya harus diisi (baris 2)". Line numbers count from 1 in
    // the order the lines are checked, after normalized has dropped empty lines.
    return QStringLiteral("%1 (baris %2)").arg(message).arg(number);
}

// The input as it will be stored: texts trimmed, the month's first day,
// empty grid lines dropped, a guide owing nothing.
TPendaftaranInput normalized(const TPendaftaranInput &input)
{
    // Works on a copy, so the caller's input stays as it was.
    TPendaftaranInput in = input;
    for (QString *text : {&in.nomor, &in.nomorUsulan, &in.kodeUangPaket, &in.hubungan, &in.ketentuanLain})
        *text = text->trimmed();
    // The departure is kept as a month: a date on the 17th becomes the 1st of that month, which is
    // what the month check and the stored blnthnberangkat compare against.
    if (in.blnThnBerangkat.isValid())
        in.blnThnBerangkat = QDate(in.blnThnBerangkat.year(), in.blnThnBerangkat.month(), 1);
    // Without this, a year left over from an unticked option would still be validated and stored.
    if (!in.pernahHajiUmroh)
        in.tahunHajiUmroh = 0;
    // Lines without a chosen item are blank grid rows. Removing them here keeps them out of
    // validation, out of the line numbers in messages and out of the idx numbering.
    std::erase_if(in.biayaLain, [](const TPendaftarBiayaLain &l) { return l.idBiayaLain.isNull(); });
    std::erase_if(in.fasilitas, [](const TPendaftarFasilitas &l) { return l.idBarang.isNull(); });
    // An heir line goes only when all four of its fields are empty.
    std::erase_if(in.waris, [](const TPendaftarWaris &l) {
        return l.nama.trimmed().isEmpty() && !l.tglLahir.isValid() && l.hubungan.trimmed().isEmpty()
               && l.keterangan.trimmed().isEmpty();
    });
    // A passport line goes when it has neither a number nor a stored id.
    std::erase_if(in.paspor, [](const TPendaftarPaspor &p) { return p.nomor.trimmed().isEmpty() && p.idPaspor.isNull(); });
    for (TPendaftarWaris &l : in.waris)
        for (QString *text : {&l.nama, &l.hubungan, &l.keterangan})
            *text = text->trimmed();
    for (TPendaftarPaspor &p : in.paspor)
        for (QString *text : {&p.nomor, &p.nama})
            *text = text->trimmed();
    // A guide (pembimbing) has no cost lines and no package price, so the totals and lunasAfter
    // see no amount for him.
    if (in.pembimbing) {
        in.biayaLain.clear();
        in.biayaPaket = Decimal();
    }
    return in;
}

// ---- facilities and stock

// What a facility line stores and how the stock moves for it.
struct TFasilitasPlan
{
    // Each kept line paired with the quantity it hands over itself, in input order;
    // addFasilitasStatements numbers them idx 1..n.
    std::vector<std::pair<TPendaftarFasilitas, Decimal>> lines;   // line and its qtylangsung
    // Stock moves derived from the change of each good's qtylangsung against what was stored.
    TStockChanges stock;
    // Cleared as soon as any kept line hands over less than its qty.
    bool lengkap = true;                                           // statusfasilitas
};

// One good's stored lines, summed. diberikan is everything handed over and langsung is the part
// the registration handed over itself, so diberikan - langsung is what later handovers gave.
struct TStoredFasilitas
{
    Decimal diberikan;
    Decimal langsung;
    QString nama;
};

// Goods handed over later (a facility handover) are already out of stock
// and recorded there: only what this registration hands over itself
// (qtylangsung) moves with its saves, by its change.
TFasilitasPlan planFasilitas(const std::vector<TPendaftarFasilitas> &lines,
                             const std::map<qint64, TStoredFasilitas> &stored)
{
    TFasilitasPlan plan;
    QSet<qint64> kept;
    int number = 0;
    for (const TPendaftarFasilitas &line : lines) {
        ++number;
        // A line with qty 0 is not kept, so a stored good on such a line falls into the removal
        // loop below and gives its stock back.
        if (line.qty <= Decimal())
            continue;
        const qint64 idBarang = line.idBarang.toLongLong();
        kept.insert(idBarang);
        const auto old = stored.find(idBarang);
        // later is what later handovers already gave of this good; the registration cannot go
        // below it.
        const Decimal later = old == stored.end() ? Decimal() : old->second.diberikan - old->second.langsung;
        // With stored diberikan 5 and langsung 3, later is 2, so a new qtyDiberikan of 4 passes
        // and 1 is refused.
        Check(line.qtyDiberikan >= later,
              lineMessage(QStringLiteral("Qty Diberikan tidak boleh kurang dari %1 yang sudah diserahkan lewat pemberian fasilitas")
                              .arg(later.toString()),
                          number),
              lineField(QStringLiteral("pendaftarfasilitas"), QStringLiteral("qtydiberikan")));
        const Decimal langsung = line.qtyDiberikan - later;
        // With the numbers above, langsung becomes 4 - 2 = 2 and take receives only the change, 2
        // - 3 = -1. A good with nothing stored takes its whole langsung.
        plan.stock.take(idBarang, langsung - (old == stored.end() ? Decimal() : old->second.langsung));
        plan.lines.emplace_back(line, langsung);
        // statusfasilitas is stored from this flag: the facilities are incomplete while any line
        // still has more to hand over.
        if (line.qtyDiberikan < line.qty)
            plan.lengkap = false;
    }
    // A good that is stored but no longer on a line may go only when later handovers gave none of
    // it; then everything the registration handed over itself returns to stock.
    for (const auto &[idBarang, old] : stored) {
        if (kept.contains(idBarang))
            continue;
        Check(old.diberikan - old.langsung <= Decimal(),
              QStringLiteral("Fasilitas %1 sudah diserahkan lewat pemberian fasilitas, tidak bisa dihapus").arg(old.nama),
              QStringLiteral("pendaftarfasilitas"));
        plan.stock.giveBack(idBarang, old.langsung);
    }
    return plan;
}

std::map<qint64, TStoredFasilitas> storedFasilitas(TKxConnection &tx, qint64 id)
{
    std::map<qint64, TStoredFasilitas> stored;
    // Returns one row per good, summed over its lines (nulls count as 0), with a name for
    // messages. for update locks these lines, so concurrent saves and handovers of the same
    // registration wait for each other.
    const auto rows = tx.select(QStringLiteral("select f.idbarang, sum(ifnull(f.qtydiberikan, 0)) diberikan, sum(ifnull(f.qtylangsung, 0)) langsung, "
                                               "max(b.nama) nama from pendaftarfasilitas f left join barang b on b.idbarang = f.idbarang "
                                               "where f.idpendaftaran = %1 group by f.idbarang for update")
                                    .arg(id));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        stored[in.integer(r, "idbarang")] = {in.decimal(r, "diberikan"), in.decimal(r, "langsung"), in.text(r, "nama")};
    return stored;
}

// ---- reference data read inside the save

struct TReferences
{
    TCurrencyRates rates;            // today's selling rates (1 where none)
    struct Item
    {
        int jenis = 0;
        QString kodeUang;
        QString nama;
    };
    // Keyed by idbiayalain; only the items named by the input's cost lines are read.
    QHash<qint64, Item> items;       // the cost items of the lines

    Decimal rateOf(const QString &kodeUang) const { return rates.of(kodeUang); }
};

// What a save checks and reads before it writes, in one round trip: the
// pilgrim, locked, with the number of his other registrations for the
// month (locking him makes two registrations of one pilgrim wait for each
// other, so that the month check cannot pass twice), then today's rates
// and the lines' cost items, read without locks (no save ever locks a
// currency or a cost item).
struct TPilgrimRow
{
    // Set only when the peserta row came back; checkPilgrimMonth refuses the save otherwise.
    bool found = false;
    QVariant idTempatKerja;
    bool terdaftarBulanIni = false;   // another registration of his for the month
};

// Builds one union query whose rows share five columns and are told apart by tag. 'p' is the
// pilgrim, with the count of his other non-cancelled registrations for the month in amount. 'u' is
// each currency, with its rate in amount and acuan in kind. 'b' is each cost item, with jenis in
// kind and kodeuang and nama joined by '|' in rest. ownId excludes the registration being saved;
// for a new one it is 0.
QString pilgrimAndReferencesSql(const TPendaftaranInput &in, qint64 ownId)
{
    QList<qint64> ids;
    for (const TPendaftarBiayaLain &line : in.biayaLain)
        ids << line.idBiayaLain.toLongLong();
    QString sql = QStringLiteral("(select 'p' tag, cast(p.idtempatkerja as char) ref, (select count(*) from pendaftaran r "
                                 "where r.idpeserta = p.idpeserta and r.blnthnberangkat = %2 and r.batal = 0 "
                                 "and r.idpendaftaran <> %3) amount, 0 kind, '' rest from peserta p where p.idpeserta = %1 for update)"
                                 " union all (select 'u', kodeuang, %4, acuan, '' from matauang m)")
                      .arg(in.idPeserta.toLongLong())
                      .arg(QuoteDateSQL(in.blnThnBerangkat))
                      .arg(ownId)
                      .arg(JoinedRateSql(QStringLiteral("m")));
    // The cost-item part is left out when there are no cost lines, because an empty in () list
    // would not parse.
    if (!ids.isEmpty())
        sql += QStringLiteral(" union all (select 'b', cast(idbiayalain as char), 0, jenis, concat(kodeuang, '|', ifnull(nama, '')) "
                              "from biayalain where idbiayalain in (%1))")
                   .arg(idList(ids));
    return sql;
}

TReferences readPilgrimAndReferences(TKxConnection &tx, const TPendaftaranInput &in, qint64 ownId, TPilgrimRow *pilgrim)
{
    const auto rows = tx.select(pilgrimAndReferencesSql(in, ownId));
    TReferences refs;
    const TKxRowReader refRows(*rows);
    for (int r = 0; r < refRows.count(); ++r) {
        const QString tag = refRows.text(r, "tag");
        if (tag == QLatin1String("p")) {
            pilgrim->found = true;
            // ref holds the work place id, cast to text by the query, turned back into a number
            // here, or null when the pilgrim has none.
            pilgrim->idTempatKerja = refRows.isNull(r, "ref") ? QVariant() : QVariant(refRows.text(r, "ref").toLongLong());
            // The column is decimal for the rates below it.
            pilgrim->terdaftarBulanIni = refRows.decimal(r, "amount") > Decimal();
        } else if (tag == QLatin1String("u")) {
            // The rate is stored per currency code, and kind 1 marks the reference currency
            // (acuan).
            refs.rates.rates.insert(refRows.text(r, "ref"), refRows.decimal(r, "amount"));
            if (refRows.intValue(r, "kind") == 1)
                refs.rates.kodeUangAcuan = refRows.text(r, "ref");
        } else {
            // The item's currency and name arrive packed as kodeuang|nama and are split at the
            // first bar.
            const QString rest = refRows.text(r, "rest");
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            refs.items.insert(refRows.text(r, "ref").toLongLong(), {refRows.intValue(r, "kind"), rest.left(bar), rest.mid(bar + 1)});
        }
    }
    return refs;
}

// The kind of each cost line decides which amount it carries.
void applyItemKinds(std::vector<TPendaftarBiayaLain> &lines, const TReferences &refs)
{
    const QString table = QStringLiteral("pendaftarbiayalain");
    int number = 0;
    for (TPendaftarBiayaLain &line : lines) {
        ++number;
        // Each line's item must have been read by readPilgrimAndReferences; an item id missing
        // from biayalain stops the save at that line.
        const auto item = refs.items.find(line.idBiayaLain.toLongLong());
        Check(item != refs.items.end(), lineMessage(QStringLiteral("Biaya lain tidak ditemukan"), number),
              lineField(table, QStringLiteral("idbiayalain")));
        // jenis and nama always come from the item, never from the form.
        line.jenis = item->jenis;
        line.nama = item->nama;
        // A line without a currency takes the item's. A line without a positive rate then takes
        // today's rate of that currency, so the rate follows the currency settled just above.
        if (line.kodeUang.trimmed().isEmpty())
            line.kodeUang = item->kodeUang;
        if (line.kurs <= Decimal())
            line.kurs = refs.rateOf(line.kodeUang);
        // jenis 1 is a deduction carrying only potongan, and jenis 0 is a charge carrying only
        // biaya. The other amount is zeroed, so TotalBiaya sees only one of them. Any other jenis
        // keeps both amounts as entered.
        if (line.jenis == 1) {
            line.biaya = Decimal();
            Check(line.potongan > Decimal(), lineMessage(QStringLiteral("Potongan harus diisi"), number),
                  lineField(table, QStringLiteral("potongan")));
        } else if (line.jenis == 0) {
            line.potongan = Decimal();
            Check(line.biaya > Decimal(), lineMessage(QStringLiteral("Biaya harus diisi"), number),
                  lineField(table, QStringLiteral("biaya")));
        }
    }
}

// ---- the passport

std::vector<TPendaftarPaspor> pasporRows(TKxConnection &connection, const QString &condition)
{
    // condition is pasted after where, so it may also carry order by and limit, as LatestPaspor's
    // does. A passport without a city gives an empty namakota.
    const auto rows = connection.select(QStringLiteral("select s.idpaspor, s.nomor, s.nama, s.tanggal, s.tglberlaku, s.idkota, k.nama namakota "
                                                       "from paspor s left join kota k on k.idkota = s.idkota where %1")
                                            .arg(condition));
    std::vector<TPendaftarPaspor> list;
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        list.push_back({in.integer(r, "idpaspor"), in.text(r, "nomor"), in.text(r, "nama"), in.date(r, "tanggal"),
                        in.date(r, "tglberlaku"), in.idOrNull(r, "idkota"), in.text(r, "namakota")});
    return list;
}

// This pilgrim's passport: the stored one the line came from, else the one
// of that date, else a new row under a fresh id. Another workstation adding
// the same pilgrim's passport of that date meanwhile makes the insert meet
// the unique key: the lookup then finds it.
qint64 resolvePaspor(TKxConnection &tx, qint64 idPeserta, const TPendaftarPaspor &paspor)
{
    // At most three passes. Each pass either finds a row, inserts one, or meets a duplicate key
    // and looks again; a third duplicate is rethrown.
    for (int attempt = 0;; ++attempt) {
        // Matches this pilgrim's passport of the same date, or the stored id the line came from.
        QString sql = QStringLiteral("select idpaspor from paspor where idpeserta = %1 and (tanggal = %2")
                          .arg(idPeserta)
                          .arg(QuoteDateSQL(paspor.tanggal));
        if (!paspor.idPaspor.isNull())
            sql += QStringLiteral(" or idpaspor = %1").arg(paspor.idPaspor.toLongLong());
        // Sorting by (idpaspor = id) desc puts the line's own stored passport first when both
        // match. for update locks the row found until the transaction ends.
        sql += QStringLiteral(") order by (idpaspor = %1) desc limit 1 for update").arg(paspor.idPaspor.toLongLong());
        const auto found = tx.select(sql);
        if (!found->isEmpty())
            return found->valueAt(0, 0).toLongLong();
        try {
            TKxSQL values;
            values.TableName = QStringLiteral("paspor");
            values.Set(QStringLiteral("idpeserta"), QString::number(idPeserta));
            // The new row gets the pilgrim and the line's passport columns, and its id is the one
            // the insert produced.
            SetColumns(values, paspor, PendaftarPasporFields());
            tx.exec(values.InsertText());
            return qint64(tx.lastInsertId());
        } catch (const EDatabaseError &e) {
            // 1062 is the MySQL duplicate-key error: another save stored the same passport
            // meanwhile, and the next pass finds it. Any other error, or a third duplicate, ends
            // the save.
            if (e.code() != 1062 || attempt >= 2)
                throw;
        }
    }
}

// ---- the statements of the lines

// The key of the registration in the statements of its save: its id, or
// for a new one the id its insert produced on this connection.
QString keyLiteral(const QVariant &id)
{
    // The server evaluates last_insert_id() inside each statement, so every line statement of a
    // new registration must come after the registration's insert in the batch.
    return id.isNull() ? QStringLiteral("last_insert_id()") : QString::number(id.toLongLong());
}

TKxSQL lineStatement(const QString &table)
{
    // The line tables share this shape: idpendaftaran and idx form the row's key and are listed as
    // fields not to update.
    TKxSQL sql;
    sql.TableName = table;
    sql.InsertMode = 2;
    sql.NoUpdateFields = {QStringLiteral("idpendaftaran"), QStringLiteral("idx")};
    return sql;
}

// Lines 1..n of a detail table and, for a stored registration, the removal
// of its lines above n.
template <class L>
void addLineStatements(QStringList &batch, const QString &key, const std::vector<L> &lines, const TFieldSet<L> &set, bool stored)
{
    TKxSQL sql = lineStatement(set.table);
    int idx = 0;
    // Lines are numbered from 1 in input order, and idx identifies each row.
    for (const L &line : lines)
        AddLineRow(sql, line, set, {{QStringLiteral("idpendaftaran"), key}, {QStringLiteral("idx"), QString::number(++idx)}});
    if (!sql.Rows().empty())
        batch << sql.InsertText();
    // Removes stored lines past the new count. With 5 stored and 3 sent, rows 1..3 are written and
    // rows 4 and 5 go; with none sent, every line goes. A new registration has nothing to remove.
    if (stored)
        batch << QStringLiteral("delete from %1 where idpendaftaran = %2 and idx > %3").arg(set.table, key).arg(idx);
}

// The facility lines with what each handed over at registration.
void addFasilitasStatements(QStringList &batch, const QString &key, const TFasilitasPlan &plan, bool stored)
{
    TKxSQL sql = lineStatement(QStringLiteral("pendaftarfasilitas"));
    // The fields are listed explicitly because qtylangsung comes from the plan, not from the line.
    sql.Fields = {QStringLiteral("idpendaftaran"), QStringLiteral("idx"), QStringLiteral("idbarang"), QStringLiteral("qty"),
                  QStringLiteral("qtyfasilitas"), QStringLiteral("qtydiberikan"), QStringLiteral("qtylangsung")};
    int idx = 0;
    for (const auto &[line, langsung] : plan.lines)
        sql.AddRow({key, QString::number(++idx), QString::number(line.idBarang.toLongLong()), FloatToSQL(line.qty),
                    FloatToSQL(line.qtyFasilitas), FloatToSQL(line.qtyDiberikan), FloatToSQL(langsung)});
    if (!sql.Rows().empty())
        batch << sql.InsertText();
    if (stored)
        batch << QStringLiteral("delete from pendaftarfasilitas where idpendaftaran = %1 and idx > %2").arg(key).arg(idx);
}

// The amounts owed: the totals, and a currency that left them kept with
// biaya 0 while it holds a payment or a deposit (its money stays visible
// and can still be settled); other currencies go.
void addBiayaStatements(QStringList &batch, const QString &key, const std::vector<TTotalBiaya> &totals, bool stored)
{
    // One row per currency, keyed by idpendaftaran and kodeuang. Only biaya and kursawal are among
    // the fields, so bayar and titipan keep their stored values.
    TKxSQL sql;
    sql.TableName = QStringLiteral("pendaftarbiaya");
    sql.Fields = {QStringLiteral("idpendaftaran"), QStringLiteral("kodeuang"), QStringLiteral("biaya"), QStringLiteral("kursawal")};
    sql.InsertMode = 2;
    sql.NoUpdateFields = {QStringLiteral("idpendaftaran"), QStringLiteral("kodeuang")};
    QStringList codes;
    for (const TTotalBiaya &t : totals) {
        sql.AddRow({key, QuoteStr(t.kodeUang), FloatToSQL(t.biaya), FloatToSQL(t.kurs)});
        codes << QuoteStr(t.kodeUang);
    }
    batch << sql.InsertText();
    // A new registration has only its totals to write.
    if (!stored)
        return;
    // others selects the stored currencies that are no longer in the totals.
    const QString others = QStringLiteral("idpendaftaran = %1 and kodeuang not in (%2)").arg(key, codes.join(QLatin1Char(',')));
    // The order matters: rows without a payment or deposit are deleted first, then the remaining
    // others are set to biaya 0. Example: stored IDR and USD, new totals IDR only. A USD row with
    // bayar 0 and titipan 0 is deleted, while one with bayar 100 stays with biaya 0.
    batch << QStringLiteral("delete from pendaftarbiaya where %1 and ifnull(bayar, 0) = 0 and ifnull(titipan, 0) = 0").arg(others);
    batch << QStringLiteral("update pendaftarbiaya set biaya = 0 where %1").arg(others);
}

// Paid up after this save: the new amounts owed against what the stored
// payments paid and hold.
bool lunasAfter(const TPendaftaranInput &in, const std::vector<TTotalBiaya> &totals, const TLedgerBalance &stored,
                const TReferences &refs)
{
    // A guide owes nothing, so he counts as paid.
    if (in.pembimbing)
        return true;
    TLedgerBalance after;
    // Each new total is paired with the stored bayar and titipan of its currency, at today's rate.
    for (const TTotalBiaya &t : totals) {
        TBalanceRow row;
        row.kodeUang = t.kodeUang;
        row.biaya = t.biaya;
        if (const TBalanceRow *old = stored.row(t.kodeUang)) {
            row.bayar = old->bayar;
            row.titipan = old->titipan;
        }
        row.kurs = refs.rateOf(t.kodeUang);
        after.rows.push_back(row);
    }
    // Currencies that left the totals still count, with biaya 0, so their payments stay in the
    // balance that TLedgerBalance::lunas judges.
    for (const TBalanceRow &old : stored.rows) {
        if (after.row(old.kodeUang))
            continue;
        TBalanceRow row = old;
        row.biaya = Decimal();
        row.kurs = refs.rateOf(old.kodeUang);
        after.rows.push_back(row);
    }
    return after.lunas();
}

void checkPilgrimMonth(const TPendaftaranInput &in, const TPilgrimRow &pilgrim)
{
    // The pilgrim must exist, and no other non-cancelled registration of his may share the
    // departure month; the query's count already leaves this registration out.
    Check(pilgrim.found, QStringLiteral("Peserta tidak ditemukan"), QStringLiteral("idpeserta"));
    Check(!pilgrim.terdaftarBulanIni, PilgrimMonthTakenMessage(in.blnThnBerangkat), QStringLiteral("idpeserta"));
}

// An online registration becomes one registration: its row is locked, so
// two workstations taking it over at once cannot both save.
void checkOnlineFree(TKxConnection &tx, const QVariant &idOnline, qint64 ownId)
{
    // Only a registration taken over from an online one is checked here.
    if (idOnline.isNull())
        return;
    // Locks the online row and counts the registrations other than this one that already took it
    // over. A missing online row returns no row at all.
    const auto row = tx.select(QStringLiteral("select (select count(*) from pendaftaran r where r.idpendaftaranonline = o.idpendaftaran "
                                              "and r.idpendaftaran <> %2) from pendaftaranonline o where o.idpendaftaran = %1 "
                                              "for update")
                                   .arg(idOnline.toLongLong())
                                   .arg(ownId));
    Check(!row->isEmpty(), QStringLiteral("Pendaftaran online tidak ditemukan"), QStringLiteral("idpendaftaranonline"));
    Check(row->valueAt(0, 0).toLongLong() == 0, QStringLiteral("Pendaftaran online ini sudah didaftarkan"),
          QStringLiteral("idpendaftaranonline"));
}

// The registration row itself.
TKxSQL registrationValues(const TPendaftaranInput &in, const QString &nomor, bool lunas, bool lengkap,
                          const QVariant &idTempatKerja, const QVariant &idPaspor)
{
    TKxSQL values;
    values.TableName = QStringLiteral("pendaftaran");
    // The field-mapped columns are set first, and the sets below override them.
    SetColumns(values, in, PendaftaranFields());
    values.Set(QStringLiteral("nomor"), QuoteStr(nomor));
    // Without a date, the server's clock stamps the registration.
    values.Set(QStringLiteral("tanggal"), in.tanggal.isValid() ? QuoteDateTime(in.tanggal) : QStringLiteral("now()"));
    // The saving user is written again on every save.
    values.Set(QStringLiteral("iduser"), QString::number(CurrentUser.userId));
    // Stored as null when the pilgrim has not been on hajj or umroh before.
    values.Set(QStringLiteral("tahunhajiumroh"), in.pernahHajiUmroh ? QString::number(in.tahunHajiUmroh) : QStringLiteral("null"));
    values.Set(QStringLiteral("lunas"), lunas ? QStringLiteral("1") : QStringLiteral("0"));
    values.Set(QStringLiteral("statusfasilitas"), lengkap ? QStringLiteral("1") : QStringLiteral("0"));
    values.Set(QStringLiteral("idtempatkerjapeserta"), SqlLiteral(idTempatKerja));
    values.Set(QStringLiteral("idbooking"), SqlLiteral(in.idBooking));
    // Set only when a passport was resolved; otherwise these two columns are not set here.
    if (!idPaspor.isNull()) {
        values.Set(QStringLiteral("statuspaspor"), QStringLiteral("1"));
        values.Set(QStringLiteral("idpaspor"), SqlLiteral(idPaspor));
    }
    // A stored registration is updated by its id and bumps versi, which CheckDocumentVersion
    // compares on the next save.
    if (!in.id.isNull()) {
        values.Set(QStringLiteral("versi"), NextVersionLiteral());
        values.Where(QStringLiteral("idpendaftaran"), QString::number(in.id.toLongLong()));
    }
    return values;
}

// A registration whose receivable is its booking's owes nothing itself:
// each amount is paid, and a currency that left it goes.
void settleForBooking(TKxConnection &tx, const TPendaftaranInput &in, qint64 id)
{
    // Applies only to a registration tied to a booking.
    if (in.idBooking.isNull())
        return;
    // Every amount this registration owes counts as paid in full.
    tx.exec(QStringLiteral("update pendaftarbiaya set bayar = biaya where idpendaftaran = %1").arg(id));
    // A currency that addBiayaStatements left at biaya 0 is now also paid 0, and it goes unless it
    // holds a deposit.
    tx.exec(QStringLiteral("delete from pendaftarbiaya where idpendaftaran = %1 and biaya = 0 and bayar = 0 "
                           "and ifnull(titipan, 0) = 0")
                .arg(id));
}

// Runs inside the numbered transaction. The order of locks, checks, reads and writes below is what
// keeps concurrent saves of one registration, pilgrim or online registration apart.
TSavedPendaftaran saveInTransaction(TKxConnection &tx, const TPendaftaranInput &input, const TPendaftaranHooks &hooks)
{
    // A local copy, because applyItemKinds fills in its cost lines.
    TPendaftaranInput in = input;
    const bool stored = !in.id.isNull();
    // 0 for a new registration, so the queries that exclude the registration itself exclude none.
    const qint64 ownId = stored ? in.id.toLongLong() : 0;
    // Records the registration and its cost lines before and after the save.
    TAuditedRow audit(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), {QStringLiteral("pendaftarbiayalain")});
    // A stored registration is locked first: its edits, its payments and
    // its deletion wait for each other.
    if (stored) {
        const TPendaftaranState state = LoadPendaftaranState(tx, ownId, true);
        // A registration deleted since the form loaded it stops the save.
        Check(state.found, GoneMessage());
        // The stored row decides: its menu's right, and its partner, whose
        // booking and receivables count on it.
        RequireRight(registrationMenuOf(state.idAgen), rmEdit);
        // Another workstation's save, payment or handover since the form
        // loaded it: the form reloads first.
        CheckDocumentVersion(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), ownId, in.versi);
        // A registration that is cancelled, posted, scheduled or departed, or that has
        // installments, cannot be edited.
        const QString refusal = PendaftaranEditRefusal(state);
        Check(refusal.isEmpty(), refusal);
        // Passes when both are null or both hold the same partner id.
        Check(state.idAgen.isNull() == in.idAgen.isNull()
                  && (state.idAgen.isNull() || state.idAgen.toLongLong() == in.idAgen.toLongLong()),
              QStringLiteral("Mitra pendaftaran tidak dapat diubah"), QStringLiteral("idagen"));
        // The snapshot is taken after the checks pass and while the row is locked.
        audit.before(ownId);
    }
    // A partner's registration is saved with its booking's rules, a direct
    // one without them.
    Check(hooks.mitra == !in.idAgen.isNull(),
          hooks.mitra ? QStringLiteral("Mitra harus diisi") : QStringLiteral("Pendaftaran mitra disimpan melalui Pendaftaran Mitra"),
          QStringLiteral("idagen"));
    // beforeSave runs after the partner check and before the pilgrim and the references are read.
    if (hooks.beforeSave)
        hooks.beforeSave(tx, in);
    // The reads before the writes in one round trip: the pilgrim and the
    // references, and the number's prefix a new registration takes last.
    SendAhead(tx, {}, {pilgrimAndReferencesSql(in, ownId), stored ? QString() : DocumentPrefixSql(dkPendaftaran)});
    TPilgrimRow pilgrim;
    // readPilgrimAndReferences builds the same query text, from the same in and ownId, as the one
    // sent ahead above.
    const TReferences refs = readPilgrimAndReferences(tx, in, ownId, &pilgrim);
    // Checked before any write; the pilgrim row stays locked until the transaction ends.
    checkPilgrimMonth(in, pilgrim);
    const QVariant idTempatKerja = pilgrim.idTempatKerja;
    checkOnlineFree(tx, in.idPendaftaranOnline, ownId);
    TLedgerBalance storedBalance;
    std::map<qint64, TStoredFasilitas> storedLines;
    // For an edit, the stored balance (locked) and the stored facility lines are read first,
    // because the plan and the paid flag compare against them.
    if (stored) {
        storedBalance = LoadRegistrationBalance(tx, ownId, refs.rates, true);
        storedLines = storedFasilitas(tx, ownId);
    }
    // Cost lines get their kind, name, currency and rate before the totals are computed from them.
    applyItemKinds(in.biayaLain, refs);
    const TFasilitasPlan fasilitas = planFasilitas(in.fasilitas, storedLines);
    // TotalBiaya receives today's rate of each currency through refs.
    const std::vector<TTotalBiaya> totals = TotalBiaya(in, [&](const QString &c) { return refs.rateOf(c); });
    // A registration tied to a booking is paid through its booking; settleForBooking later marks
    // its amounts paid.
    const bool lunas = !in.idBooking.isNull() || lunasAfter(in, totals, storedBalance, refs);
    QVariant idPaspor;
    // Only the first passport line is used.
    if (!in.paspor.empty())
        idPaspor = resolvePaspor(tx, in.idPeserta.toLongLong(), in.paspor.front());

    TSavedPendaftaran saved;
    // The number is settled last, with take(saved.id), after every other write.
    TLateDocumentNumber number(tx, dkPendaftaran, in.nomor, in.nomorUsulan, registrationNumberTarget(), in.id);
    const TKxSQL row = registrationValues(in, number.toStore(), lunas, fasilitas.lengkap, idTempatKerja, idPaspor);
    // The registration, then its lines under its key (for a new
    // one the id its insert produced on this connection, never one guessed
    // beforehand), then the goods through the stock service.
    // The pilgrim's row is written with them (locked since the first read).
    QStringList batch{PilgrimRowWriteSql(in.idPeserta.toLongLong()), stored ? row.UpdateText() : row.InsertText()};
    // The literal key for the line statements: the stored id, or last_insert_id() for a new
    // registration, whose insert comes right before them.
    const QString key = keyLiteral(in.id);
    // Heirs, facilities, cost lines, owed amounts and then stock changes follow the pilgrim and
    // registration statements in the same batch.
    addLineStatements(batch, key, in.waris, PendaftarWarisFields(), stored);
    addFasilitasStatements(batch, key, fasilitas, stored);
    addLineStatements(batch, key, in.biayaLain, PendaftarBiayaLainFields(), stored);
    addBiayaStatements(batch, key, totals, stored);
    batch << StockChangeStatements(fasilitas.stock);
    // Set from SendAhead's result for the batch; only a new registration uses it.
    quint64 insertedId = 0;
    try {
        // The floor of the goods it took is read in the same round trip.
        const QString floor = StockFloorSql(fasilitas.stock);
        // When any good moved, the floor query is sent after the writes.
        insertedId = SendAhead(tx, batch, floor.isEmpty() ? QStringList() : QStringList{floor});
    } catch (const EDatabaseError &e) {
        // The key that holds the online take-over on every server refuses
        // what another workstation stored meanwhile.
        if (e.code() == 1062 && DuplicateKeyName(e) == QLatin1String("idpendaftaranonline"))
            throw EValidation(QStringLiteral("Pendaftaran online ini sudah didaftarkan"), QStringLiteral("idpendaftaranonline"));
        throw;
    }
    saved.id = stored ? ownId : qint64(insertedId);
    // Compares the goods taken against the floor that was read with the batch.
    CheckStockFloor(tx, fasilitas.stock);
    // Runs after the owed amounts are written, so a booking's registration has rows to mark as
    // paid.
    settleForBooking(tx, in, saved.id);
    // afterSave gets the saved id after every row of the registration has been written.
    if (hooks.afterSave)
        hooks.afterSave(tx, in, saved.id);
    saved.nomor = number.take(saved.id);
    audit.record(stored ? aaUbah : aaTambah, saved.id);

    // Tells the caller whether this save handed over any goods directly.
    for (const auto &[line, langsung] : fasilitas.lines)
        if (langsung > Decimal())
            saved.adaBarangDiserahkan = true;
    saved.biaya = totals;
    saved.lunas = lunas;
    // No down payment is due when nothing is owed or when the first currency's total is zero.
    saved.tanpaUangMuka = totals.empty() || totals.front().biaya.isZero();
    return saved;
}

} // namespace

TPendaftaranState LoadPendaftaranState(TKxConnection &connection, qint64 id, bool lock)
{
    // lock appends for update, so a locking caller holds the registration until its transaction
    // ends. angsuran counts payments with seq > 0 and pembayaran counts every payment.
    const auto row = connection.select(
        QStringLiteral("select p.batal, p.posted, p.statusjadwal, p.statusberangkat, p.idagen, "
                       "(select count(*) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran and y.seq > 0) angsuran, "
                       "(select count(*) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran) pembayaran "
                       "from pendaftaran p where p.idpendaftaran = %1%2")
            .arg(id)
            .arg(lock ? QStringLiteral(" for update") : QString()));
    TPendaftaranState state;
    // A missing row leaves found false and every other field at its default.
    if (row->isEmpty())
        return state;
    state.found = true;
    const TKxRowReader in(*row);
    state.batal = in.intValue(0, "batal") != 0;
    state.posted = in.intValue(0, "posted") != 0;
    state.dijadwalkan = in.intValue(0, "statusjadwal") != 0;
    state.berangkat = in.intValue(0, "statusberangkat") != 0;
    state.idAgen = in.value(0, "idagen");
    state.angsuran = in.intValue(0, "angsuran");
    state.pembayaran = in.intValue(0, "pembayaran");
    return state;
}

QString PendaftaranEditRefusal(const TPendaftaranState &state)
{
    if (state.batal)
        return QStringLiteral("Pendaftaran sudah dibatalkan");
    // Editing is blocked by installments only, so a registration holding just its seq 0 payment
    // can still be edited but, by PendaftaranDeleteRefusal, not deleted.
    if (state.posted || state.angsuran > 0 || state.dijadwalkan || state.berangkat)
        return QStringLiteral("Data tidak dapat diubah karena sudah digunakan dalam proses");
    return QString();
}

QString PendaftaranDeleteRefusal(const TPendaftaranState &state)
{
    if (state.batal)
        return QStringLiteral("Pendaftaran sudah dibatalkan");
    if (state.posted || state.pembayaran > 0 || state.dijadwalkan || state.berangkat)
        return QStringLiteral("Data tidak dapat dihapus karena sudah digunakan dalam proses");
    return QString();
}

void ValidatePendaftaran(const TPendaftaranInput &in)
{
    // A form always shows a number (the proposal, or the stored one); only
    // the command line may leave it to the counter.
    if (!in.nomorUsulan.isEmpty() || !in.id.isNull())
        Required(in.nomor, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    ValidateFields(in, PendaftaranFields());
    MaxLength(in.nomor, 30, QStringLiteral("Nomor"), QStringLiteral("nomor"));
    // The year must be between 1900 and 9999, and it is asked for only when the option is ticked;
    // normalized zeroes it otherwise.
    if (in.pernahHajiUmroh)
        RequiredIf(in.tahunHajiUmroh >= 1900 && in.tahunHajiUmroh <= 9999, QStringLiteral("Tahun haji umroh"),
                   QStringLiteral("tahunhajiumroh"));
    // An invalid date has year 0, so a missing departure month fails here too.
    RequiredIf(in.blnThnBerangkat.year() >= 1900, QStringLiteral("Tahun rencana keberangkatan"), QStringLiteral("blnthnberangkat"));
    Check(!in.kodeUangPaket.isEmpty(), QStringLiteral("Belum ada biaya perjalanan"), QStringLiteral("kodeuangpaket"));
    NotNegative(in.biayaPaket, QStringLiteral("Biaya paket perjalanan"), QStringLiteral("biayapaket"));
    Positive(in.kursPaket, QStringLiteral("Kurs"), QStringLiteral("kurspaket"));
    int number = 0;
    // Only the signs are checked here; inside the save, applyItemKinds requires the amount that
    // matches each item's kind.
    for (const TPendaftarBiayaLain &line : in.biayaLain) {
        ++number;
        const QString table = QStringLiteral("pendaftarbiayalain");
        Check(!line.biaya.isNegative(), lineMessage(QStringLiteral("Biaya tidak boleh kurang dari 0"), number),
              lineField(table, QStringLiteral("biaya")));
        Check(!line.potongan.isNegative(), lineMessage(QStringLiteral("Potongan tidak boleh kurang dari 0"), number),
              lineField(table, QStringLiteral("potongan")));
        Check(!line.kurs.isNegative(), lineMessage(QStringLiteral("Kurs tidak boleh kurang dari 0"), number),
              lineField(table, QStringLiteral("kurs")));
    }
    number = 0;
    QSet<qint64> goods;
    for (const TPendaftarFasilitas &line : in.fasilitas) {
        ++number;
        const QString table = QStringLiteral("pendaftarfasilitas");
        Check(!line.qty.isNegative(), lineMessage(QStringLiteral("Qty tidak boleh kurang dari 0"), number),
              lineField(table, QStringLiteral("qty")));
        Check(!line.qtyDiberikan.isNegative(), lineMessage(QStringLiteral("Qty Diberikan tidak boleh kurang dari 0"), number),
              lineField(table, QStringLiteral("qtydiberikan")));
        // A line can hand over at most its entitlement.
        Check(line.qtyDiberikan <= line.qty, lineMessage(QStringLiteral("Jumlah yang diberikan melebihi ketentuan"), number),
              lineField(table, QStringLiteral("qtydiberikan")));
        // Each good may appear on only one line, which storedFasilitas' grouping and
        // planFasilitas' kept set rely on.
        Check(!goods.contains(line.idBarang.toLongLong()),
              lineMessage(QStringLiteral("Barang %1 sudah ada di baris lain").arg(line.nama), number),
              lineField(table, QStringLiteral("idbarang")));
        goods.insert(line.idBarang.toLongLong());
    }
}

TSavedPendaftaran SavePendaftaran(TKxConnection &connection, const TPendaftaranInput &input)
{
    return SavePendaftaran(connection, input, TPendaftaranHooks());
}

TSavedPendaftaran SavePendaftaran(TKxConnection &connection, const TPendaftaranInput &input, const TPendaftaranHooks &hooks)
{
    // A stored registration's right is its stored row's, checked under its lock.
    if (input.id.isNull())
        RequireRight(registrationMenuOf(input.idAgen), rmInsert);
    // Normalized before validation, so blank grid lines and untrimmed text never reach the checks.
    const TPendaftaranInput in = normalized(input);
    ValidatePendaftaran(in);
    return InNumberedTransaction(connection, [&](TKxConnection &tx) { return saveInTransaction(tx, in, hooks); });
}

// Runs in the caller's transaction without right, version or refusal checks of its own. It changes
// only the package currency and price, recomputes the owed amounts and the paid flag, and bumps
// versi.
void RepricePendaftaran(TKxConnection &tx, qint64 id, const QString &kodeUangPaket, const Decimal &biayaPaket)
{
    TAuditedRow audit(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), {QStringLiteral("pendaftarbiayalain")});
    audit.before(id);
    // Uses the stored input, so the cost lines and the guide flag are as they were saved.
    TPendaftaranInput in = LoadPendaftaran(tx, id).input;
    in.kodeUangPaket = kodeUangPaket;
    // A guide keeps a price of 0.
    in.biayaPaket = in.pembimbing ? Decimal() : biayaPaket;
    TPilgrimRow pilgrim;
    // Only the rates and cost items are used here; the pilgrim part of the query is read but not
    // checked.
    const TReferences refs = readPilgrimAndReferences(tx, in, id, &pilgrim);
    // The package rate becomes today's rate of the new currency.
    in.kursPaket = refs.rateOf(kodeUangPaket);
    applyItemKinds(in.biayaLain, refs);
    const TLedgerBalance storedBalance = LoadRegistrationBalance(tx, id, refs.rates, true);
    const std::vector<TTotalBiaya> totals = TotalBiaya(in, [&](const QString &c) { return refs.rateOf(c); });
    const bool lunas = !in.idBooking.isNull() || lunasAfter(in, totals, storedBalance, refs);
    // versi + 1 makes a form opened before the reprice reload before it can save.
    tx.exec(QStringLiteral("update pendaftaran set kodeuangpaket = %1, biayapaket = %2, kurspaket = %3, lunas = %4, "
                           "versi = versi + 1 where idpendaftaran = %5")
                .arg(QuoteStr(kodeUangPaket), FloatToSQL(in.biayaPaket), FloatToSQL(in.kursPaket))
                .arg(lunas ? 1 : 0)
                .arg(id));
    QStringList batch;
    // stored is true, so currencies the new price dropped are deleted or kept with biaya 0, as in
    // a save.
    addBiayaStatements(batch, QString::number(id), totals, true);
    // The statements run one at a time rather than as the save's single batch.
    for (const QString &statement : batch)
        tx.exec(statement);
    settleForBooking(tx, in, id);
    audit.record(aaUbah, id);
}

TPendaftaranData LoadPendaftaran(TKxConnection &connection, qint64 id)
{
    // Reads the registration together with the pilgrim, package, employee and partner names for
    // the form; a missing registration throws.
    const auto row = connection.select(
        QStringLiteral("select p.*, j.noktp, j.nama namapeserta, j.alamat, j.telp, j.hp, j.jnskelamin, t.nama namapaket, "
                       "t.deskripsi, t.lamawaktu, jp.nama jenispaket, k.nama namakaryawan, a.nama namaagen, "
                       "1 - (select count(*) from pendaftarbayar y where y.idpendaftaran = p.idpendaftaran and y.seq = 0) tanpauangmuka "
                       "from pendaftaran p left join peserta j on j.idpeserta = p.idpeserta "
                       "left join pakettravel t on t.idpakettravel = p.idpakettravel "
                       "left join jnspaket jp on jp.idjnspaket = t.idjnspaket left join karyawan k on k.idkaryawan = p.idkaryawan "
                       "left join agen a on a.idagen = p.idagen where p.idpendaftaran = %1")
            .arg(id));
    if (row->isEmpty())
        throw EValidation(NotFoundMessage());
    TPendaftaranData data;
    TPendaftaranInput &in = data.input;
    ReadFields(in, PendaftaranFields(), [&](const QString &c) { return row->hasField(c); },
               [&](const QString &c) { return row->value(c); });
    in.tanggal = row->asDateTime(QStringLiteral("tanggal"));
    in.nomor = row->text(QStringLiteral("nomor"));
    in.tahunHajiUmroh = row->value(QStringLiteral("tahunhajiumroh")).toInt();
    data.noKtp = row->text(QStringLiteral("noktp"));
    data.namaPeserta = row->text(QStringLiteral("namapeserta"));
    data.alamat = row->text(QStringLiteral("alamat"));
    data.telp = row->text(QStringLiteral("telp"));
    data.hp = row->text(QStringLiteral("hp"));
    data.jnsKelamin = row->text(QStringLiteral("jnskelamin"));
    data.namaPaket = row->text(QStringLiteral("namapaket"));
    data.deskripsi = row->text(QStringLiteral("deskripsi"));
    data.lamaWaktu = row->text(QStringLiteral("lamawaktu"));
    data.jenisPaket = row->text(QStringLiteral("jenispaket"));
    data.namaKaryawan = row->text(QStringLiteral("namakaryawan"));
    data.namaAgen = row->text(QStringLiteral("namaagen"));
    // tanpauangmuka is 1 minus the number of seq 0 payments, so it is above 0 only when there is
    // no such payment.
    data.tanpaUangMuka = row->value(QStringLiteral("tanpauangmuka")).toInt() > 0;
    // idBooking is read separately, as an integer or as null.
    in.idBooking = row->isNull(QStringLiteral("idbooking")) ? QVariant() : QVariant(row->asInteger(QStringLiteral("idbooking")));

    const auto waris = connection.select(
        QStringLiteral("select nama, tgllahir, hubungan, keterangan from pendaftarwaris where idpendaftaran = %1 order by idx").arg(id));
    const TKxRowReader warisIn(*waris);
    for (int r = 0; r < warisIn.count(); ++r)
        in.waris.push_back({warisIn.text(r, "nama"), warisIn.date(r, "tgllahir"), warisIn.text(r, "hubungan"),
                            warisIn.text(r, "keterangan")});
    const auto biaya = connection.select(
        QStringLiteral("select l.idbiayalain, b.nama, l.kodeuang, l.biaya, l.potongan, l.kurs, b.jenis from pendaftarbiayalain l "
                       "left join biayalain b on b.idbiayalain = l.idbiayalain where l.idpendaftaran = %1 order by l.idx")
            .arg(id));
    const TKxRowReader biayaIn(*biaya);
    for (int r = 0; r < biayaIn.count(); ++r)
        in.biayaLain.push_back({biayaIn.integer(r, "idbiayalain"), biayaIn.text(r, "nama"), biayaIn.text(r, "kodeuang"),
                                biayaIn.decimal(r, "biaya"), biayaIn.decimal(r, "potongan"), biayaIn.decimal(r, "kurs"),
                                biayaIn.intValue(r, "jenis")});
    // Each facility line also carries the current stock of its good, 0 when the good has no stock
    // row.
    const auto fasilitas = connection.select(
        QStringLiteral("select f.idbarang, b.nama, f.qty, f.qtyfasilitas, f.qtydiberikan, ifnull(s.qty, 0) stok from pendaftarfasilitas f "
                       "left join barang b on b.idbarang = f.idbarang left join stok s on s.idbarang = f.idbarang "
                       "where f.idpendaftaran = %1 order by f.idx")
            .arg(id));
    const TKxRowReader fasilitasIn(*fasilitas);
    for (int r = 0; r < fasilitasIn.count(); ++r)
        in.fasilitas.push_back({fasilitasIn.integer(r, "idbarang"), fasilitasIn.text(r, "nama"), fasilitasIn.decimal(r, "qty"),
                                fasilitasIn.decimal(r, "qtyfasilitas"), fasilitasIn.decimal(r, "qtydiberikan"),
                                fasilitasIn.decimal(r, "stok"), fasilitasIn.decimal(r, "qtydiberikan")});
    // The passport linked to the registration, if any, becomes the only passport line.
    if (!row->isNull(QStringLiteral("idpaspor")))
        in.paspor = pasporRows(connection, QStringLiteral("s.idpaspor = %1").arg(row->asInteger(QStringLiteral("idpaspor"))));
    return data;
}

void DeletePendaftaran(TKxConnection &connection, qint64 id)
{
    DeletePendaftaran(connection, id, TPendaftaranHooks());
}

void DeletePendaftaran(TKxConnection &connection, qint64 id, const TPendaftaranHooks &hooks)
{
    connection.inTransaction([id, &hooks](TKxConnection &tx) {
        // The row is locked first; the stored row's menu right, the refusals and the partner check
        // all follow before anything is written.
        const TPendaftaranState state = LoadPendaftaranState(tx, id, true);
        Check(state.found, GoneMessage());
        RequireRight(registrationMenuOf(state.idAgen), rmDelete);
        const QString refusal = PendaftaranDeleteRefusal(state);
        Check(refusal.isEmpty(), refusal);
        // hooks.mitra must match the stored row, so partner registrations are deleted only through
        // calls whose hooks set mitra.
        Check(hooks.mitra == !state.idAgen.isNull(), QStringLiteral("Pendaftaran mitra dihapus melalui Data Pendaftaran Mitra"));
        TAuditedRow audit(tx, QStringLiteral("pendaftaran"), QStringLiteral("idpendaftaran"), {QStringLiteral("pendaftarbiayalain")});
        audit.before(id);
        if (hooks.beforeDelete)
            hooks.beforeDelete(tx, id);
        // The goods handed over at registration come back to stock; what a
        // later handover gave stays with its own document.
        TStockChanges stock;
        // Only qtylangsung returns to stock; what later handovers gave is not touched here.
        for (const auto &[idBarang, stored] : storedFasilitas(tx, id))
            stock.giveBack(idBarang, stored.langsung);
        // Stock is given back before the registration row is deleted.
        ApplyStockChanges(tx, stock);
        tx.exec(QStringLiteral("delete from pendaftaran where idpendaftaran = %1").arg(id));
        audit.record(aaHapus, id);
    });
}

// Builds facility lines for a new registration from the package: only goods with qty > 0 that are
// meant for everyone ('semua') or for the pilgrim's sex, compared without case. qty fills both qty
// and qtyFasilitas, nothing is handed over yet, and the current stock (0 without a stock row)
// comes along. A null package gives no lines.
std::vector<TPendaftarFasilitas> LoadPaketFasilitas(TKxConnection &connection, const QVariant &idPaket, const QString &jnsKelamin)
{
    std::vector<TPendaftarFasilitas> lines;
    if (idPaket.isNull())
        return lines;
    const auto rows = connection.select(
        QStringLiteral("select f.idbarang, b.nama, f.qty, ifnull(s.qty, 0) stok from fasilitas f "
                       "left join barang b on b.idbarang = f.idbarang left join stok s on s.idbarang = f.idbarang "
                       "where f.idpakettravel = %1 and f.qty > 0 and (lower(f.untuk) = 'semua' or lower(f.untuk) = lower(%2)) "
                       "order by f.idx")
            .arg(idPaket.toLongLong())
            .arg(QuoteStr(jnsKelamin)));
    const TKxRowReader in(*rows);
    for (int r = 0; r < in.count(); ++r)
        lines.push_back({in.integer(r, "idbarang"), in.text(r, "nama"), in.decimal(r, "qty"), in.decimal(r, "qty"), Decimal(),
                         in.decimal(r, "stok"), Decimal()});
    return lines;
}

// Returns the pilgrim's passport with the latest validity date, ties going to the highest id: at
// most one, and none for a null pilgrim.
std::vector<TPendaftarPaspor> LatestPaspor(TKxConnection &connection, const QVariant &idPeserta)
{
    if (idPeserta.isNull())
        return {};
    return pasporRows(connection, QStringLiteral("s.idpeserta = %1 order by s.tglberlaku desc, s.idpaspor desc limit 1")
                                      .arg(idPeserta.toLongLong()));
}

namespace {

// The pilgrim of an online registration: found by its online id, or made
// from the online pilgrim. One whose identity number is registered already
// is that pilgrim (the unique identity number refuses a second row).
qint64 onlinePilgrim(TKxConnection &connection, qint64 idPesertaOnline)
{
    // Runs in a transaction of its own, separate from any later save of the registration.
    return connection.inTransaction([&](TKxConnection &tx) -> qint64 {
        // An online pilgrim copied before is reused; if there are several copies, the lowest id
        // wins.
        const QString byOnlineId = QStringLiteral("select idpeserta from peserta where idpesertaonline = %1 order by idpeserta limit 1")
                                       .arg(idPesertaOnline);
        auto found = tx.select(byOnlineId);
        if (!found->isEmpty())
            return found->valueAt(0, 0).toLongLong();
        // The online identity number, kept for the lookup that follows a duplicate key.
        const auto online = tx.select(QStringLiteral("select ifnull(noktp, '') from pesertaonline where idpeserta = %1").arg(idPesertaOnline));
        Check(!online->isEmpty(), NotFoundMessage());
        try {
            // Copies the online pilgrim, storing null texts as empty strings and keeping the link
            // in idpesertaonline.
            tx.exec(QStringLiteral("insert into peserta (idpesertaonline, noktp, nama, namaayah, namaibu, alamat, telp, hp, tgllahir, "
                                   "jnskelamin, goldarah, agama, statusnikah, pekerjaan, nonaktif) "
                                   "select idpeserta, ifnull(noktp, ''), ifnull(nama, ''), ifnull(namaayah, ''), ifnull(namaibu, ''), "
                                   "ifnull(alamat, ''), ifnull(telp, ''), ifnull(hp, ''), tgllahir, jnskelamin, goldarah, "
                                   "ifnull(agama, ''), statusnikah, ifnull(pekerjaan, ''), 0 "
                                   "from pesertaonline where idpeserta = %1")
                        .arg(idPesertaOnline));
            return qint64(tx.lastInsertId());
        } catch (const EDatabaseError &e) {
            // Only a duplicate key falls through to the identity-number lookup; any other error
            // ends the take-over.
            if (e.code() != 1062)
                throw;
        }
        // The registered pilgrim with the same identity number is used instead.
        found = tx.select(QStringLiteral("select idpeserta from peserta where noktp = %1").arg(QuoteStr(online->textAt(0, 0))));
        Check(!found->isEmpty(), NotFoundMessage());
        return found->valueAt(0, 0).toLongLong();
    });
}

} // namespace

// Returns either the id of the registration that already took this online one over, with nothing
// else filled, or the form data for a new registration. Nothing is saved here except a pilgrim
// that onlinePilgrim may copy.
TOnlineTakeOver TakeOverOnline(TKxConnection &connection, qint64 idOnline)
{
    RequireRight(miPendaftaran, rmInsert);
    TOnlineTakeOver result;
    // Checked without a lock; during the save, checkOnlineFree and the unique key settle any race.
    const auto existing = connection.select(
        QStringLiteral("select idpendaftaran from pendaftaran where idpendaftaranonline = %1 limit 1").arg(idOnline));
    if (!existing->isEmpty()) {
        result.idPendaftaran = existing->valueAt(0, 0).toLongLong();
        return result;
    }
    // Reads the online row with its package and the current rate of the package's currency; a
    // package that no longer exists gives no row.
    const auto row = connection.select(
        QStringLiteral("select o.idpeserta, o.pesertaonline, o.paspor_nama, o.paspor_nomor, o.paspor_tanggal, o.paspor_tglberlaku, "
                       "t.idpakettravel, t.nama namapaket, t.deskripsi, t.lamawaktu, t.kodeuang, t.harga, t.blnthnberangkat, t.bulanke, "
                       "t.idtipekamar, jp.nama jenispaket, %2 kurs from pendaftaranonline o "
                       "join pakettravel t on t.idpakettravel = o.idpakettravel left join jnspaket jp on jp.idjnspaket = t.idjnspaket "
                       "left join matauang m on m.kodeuang = t.kodeuang where o.idpendaftaran = %1")
            .arg(idOnline)
            .arg(JoinedRateSql(QStringLiteral("m"))));
    Check(!row->isEmpty(), NotFoundMessage());
    TPendaftaranData &data = result.data;
    TPendaftaranInput &in = data.input;
    in.idPendaftaranOnline = idOnline;
    const TKxRowReader online(*row);
    in.idPaketTravel = online.integer(0, "idpakettravel");
    data.namaPaket = online.text(0, "namapaket");
    data.deskripsi = online.text(0, "deskripsi");
    data.lamaWaktu = online.text(0, "lamawaktu");
    in.kodeUangPaket = online.text(0, "kodeuang");
    in.biayaPaket = online.decimal(0, "harga");
    const QDate berangkat = online.date(0, "blnthnberangkat");
    const int bulan = online.intValue(0, "bulanke");
    // bulanke, when it is 1..12, replaces the month of the package's departure date: a package
    // date in March with bulanke 5 gives the 1st of May of that year. Without a date, the month
    // stays unset.
    if (berangkat.isValid())
        in.blnThnBerangkat = QDate(berangkat.year(), bulan >= 1 && bulan <= 12 ? bulan : berangkat.month(), 1);
    in.idTipeKamar = online.idOrNull(0, "idtipekamar");
    data.jenisPaket = online.text(0, "jenispaket");
    in.kursPaket = online.decimal(0, "kurs");

    // pesertaonline 0: the online row names a pilgrim of the register.
    const qint64 idPeserta = online.intValue(0, "pesertaonline") == 0 ? online.integer(0, "idpeserta")
                                                                      : onlinePilgrim(connection, online.integer(0, "idpeserta"));
    // However the pilgrim was found, his register row fills the form.
    const auto pilgrim = connection.select(
        QStringLiteral("select idpeserta, noktp, nama, alamat, telp, hp, jnskelamin from peserta where idpeserta = %1").arg(idPeserta));
    Check(!pilgrim->isEmpty(), NotFoundMessage());
    in.idPeserta = idPeserta;
    const TKxRowReader pilgrimIn(*pilgrim);
    data.noKtp = pilgrimIn.text(0, "noktp");
    data.namaPeserta = pilgrimIn.text(0, "nama");
    data.alamat = pilgrimIn.text(0, "alamat");
    data.telp = pilgrimIn.text(0, "telp");
    data.hp = pilgrimIn.text(0, "hp");
    data.jnsKelamin = pilgrimIn.text(0, "jnskelamin");
    // The package's facilities depend on the pilgrim's sex.
    in.fasilitas = LoadPaketFasilitas(connection, in.idPaketTravel, data.jnsKelamin);
    // A passport already in the register takes precedence over the one typed online.
    in.paspor = LatestPaspor(connection, idPeserta);
    // The passport typed online, when the register has none for the pilgrim
    // yet (the city is still to be chosen).
    if (in.paspor.empty() && !online.text(0, "paspor_nomor").trimmed().isEmpty())
        in.paspor.push_back({QVariant(), online.text(0, "paspor_nomor").trimmed(), online.text(0, "paspor_nama"),
                             online.date(0, "paspor_tanggal"), online.date(0, "paspor_tglberlaku"), QVariant(), QString()});
    return result;
}

QString OpenOnlineRegistrationsSql()
{
    // Lists the online registrations that no registration has taken over yet, newest first. The
    // name and identity number come from the register or from the online pilgrims, as
    // pesertaonline says.
    return QStringLiteral(
        "select o.idpendaftaran, o.tanggal, if(o.pesertaonline = 0, p.nama, po.nama) nama, "
        "if(o.pesertaonline = 0, p.noktp, po.noktp) noktp, t.nama namapaket, o.jenisbayar, o.jumlah_bayar "
        "from pendaftaranonline o left join pesertaonline po on po.idpeserta = o.idpeserta "
        "left join peserta p on p.idpeserta = o.idpeserta left join pakettravel t on t.idpakettravel = o.idpakettravel "
        "where not exists (select 1 from pendaftaran r where r.idpendaftaranonline = o.idpendaftaran) "
        "order by o.tanggal desc, o.idpendaftaran desc");
}
