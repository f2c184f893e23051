// Kinds 9 to 14 and 17 to 22: passport, visa and insurance applications,
// their processing, their handover and their cancellation. Every line is
// in the cash holder's currency at rate 1; the settings are those of the
// reference currency, like every setting that has no row per currency.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"

namespace {

// Passport or visa: the tables, the words of the descriptions and the
// account settings of each.
struct TDocumentKind
{
    int applicationKind;
    int processingKind;
    int handoverKind;
    int cancellationKind;
    QString application;   // permohonanpaspor
    QString processing;    // uruspaspor
    QString handover;      // serahterimapaspor
    QString cancellation;  // pembatalanpaspor
    QString key;           // idpermohonanpaspor
    QString word;          // "paspor"
    int income;            // 15 / 19: jasa pembuatan
    int receivable;        // 16 / 20: piutang pembuatan
    int processingCost;    // 17 / 21: biaya pengurusan
    int discount;          // 18 / 22: potongan jasa
};

const TDocumentKind &passport()
{
    static const TDocumentKind kind{jskMohonPaspor,
                                    jskUrusPaspor,
                                    jskSerahTerimaPaspor,
                                    jskBatalPaspor,
                                    QStringLiteral("permohonanpaspor"),
                                    QStringLiteral("uruspaspor"),
                                    QStringLiteral("serahterimapaspor"),
                                    QStringLiteral("pembatalanpaspor"),
                                    QStringLiteral("idpermohonanpaspor"),
                                    QStringLiteral("paspor"),
                                    15,
                                    16,
                                    17,
                                    18};
    return kind;
}

const TDocumentKind &visa()
{
    static const TDocumentKind kind{jskPermohonanVisa,
                                    jskUrusVisa,
                                    jskSerahTerimaVisa,
                                    jskBatalVisa,
                                    QStringLiteral("permohonanvisa"),
                                    QStringLiteral("urusvisa"),
                                    QStringLiteral("serahterimavisa"),
                                    QStringLiteral("pembatalanvisa"),
                                    QStringLiteral("idpermohonanvisa"),
                                    QStringLiteral("visa"),
                                    19,
                                    20,
                                    21,
                                    22};
    return kind;
}

const TDocumentKind &insurance()
{
    static const TDocumentKind kind{jskMohonAsuransi,
                                    jskUrusAsuransi,
                                    jskSerahTerimaAsuransi,
                                    jskBatalAsuransi,
                                    QStringLiteral("permohonanasuransi"),
                                    QStringLiteral("urusasuransi"),
                                    QStringLiteral("serahterimaasuransi"),
                                    QStringLiteral("pembatalanasuransi"),
                                    QStringLiteral("idpermohonanasuransi"),
                                    QStringLiteral("asuransi"),
                                    25,
                                    26,
                                    27,
                                    28};
    return kind;
}

// The names and the cash holder of the application (a.) joined to a row.
QString cashHolderColumns()
{
    return QStringLiteral("ps.nama namapeserta, s.nama namakas, s.kodeakun kodeakunkas, s.kodeuang kodeuangkas");
}

QString cashMissing(const TKxDataset &row)
{
    return QStringLiteral("Akun kas penyimpan %1 belum disetting").arg(row.text(QStringLiteral("namakas")));
}

// The row each routine reads, with its names and cash holder.
TSourceRead applicationRead(const TDocumentKind &kind)
{
    return {QStringLiteral("select a.*, %1 from %2 a left join peserta ps on ps.idpeserta=a.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=a.idpenyimpan where {key}")
                .arg(cashHolderColumns(), kind.application),
            QStringLiteral("a.") + kind.key, kind.key};
}

// A row of a table that follows an application (its processing or its
// handover), with the application's pilgrim and cash holder.
TSourceRead followingRead(const TDocumentKind &kind, const QString &table, const QString &extraColumns)
{
    return {QStringLiteral("select f.*, %1%2 from %3 f left join %4 a on a.%5=f.%5 "
                           "left join peserta ps on ps.idpeserta=a.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=a.idpenyimpan where {key}")
                .arg(extraColumns, cashHolderColumns(), table, kind.application, kind.key),
            QStringLiteral("f.") + kind.key, kind.key};
}

TSourceRead processingRead(const TDocumentKind &kind)
{
    return followingRead(kind, kind.processing, QString());
}

TSourceRead handoverRead(const TDocumentKind &kind)
{
    return followingRead(kind, kind.handover, QStringLiteral("a.perkiraanbiaya, "));
}

TSourceRead cancellationRead(const TDocumentKind &kind)
{
    return {QStringLiteral("select b.*, a.perkiraanbiaya, a.dp, ps.nama namapeserta, s.nama namakas, "
                           "s.kodeakun kodeakunkas, s.kodeuang kodeuangkas, ka.kodeuang kodeuangpermohonan "
                           "from %1 b left join %2 a on a.%3=b.%3 "
                           "left join peserta ps on ps.idpeserta=a.idpeserta "
                           "left join penyimpan s on s.idpenyimpan=b.idpenyimpan "
                           "left join penyimpan ka on ka.idpenyimpan=a.idpenyimpan where {key}")
                .arg(kind.cancellation, kind.application, kind.key),
            QStringLiteral("b.") + kind.key, kind.key};
}

QString description(const QString &action, const TDocumentKind &kind, const TKxDataset &row, const QString &nomor)
{
    return QStringLiteral("%1 %2 %3 (%4)").arg(action, kind.word, row.text(QStringLiteral("namapeserta")), nomor);
}

void planApplication(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan, const TDocumentKind &kind)
{
    const auto row = LoadSourceRow(ctx, applicationRead(kind).forRow(key.id));
    const QString cash = RequireCashAccount(*row, cashMissing(*row));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(kind.applicationKind, key, *row, nomor);
    entry.description = description(QStringLiteral("Permohonan"), kind, *row, nomor);
    const QString currency = row->text(QStringLiteral("kodeuangkas"));
    const QString reference = ctx.accounts.referenceCurrency();
    const Decimal estimate = row->asDecimal(QStringLiteral("perkiraanbiaya"));
    const Decimal dp = row->asDecimal(QStringLiteral("dp"));
    if (estimate - dp > Decimal())
        AddLine(entry, ctx.accounts.setting(kind.receivable, reference), estimate - dp, Decimal(1), currency);
    if (dp > Decimal())
        AddLine(entry, cash, dp, Decimal(1), currency);
    if (estimate > Decimal())
        AddLine(entry, ctx.accounts.setting(kind.income, reference), -estimate, Decimal(1), currency);
    plan.entries.push_back(std::move(entry));
}

// The processing row carries the processing receipt's number (nomornota);
// its cash holder is the application's.
void planProcessing(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan, const TDocumentKind &kind)
{
    const auto row = LoadSourceRow(ctx, processingRead(kind).forRow(key.id));
    const QString cash = RequireCashAccount(*row, cashMissing(*row));
    const QString nomor = row->text(QStringLiteral("nomornota"));
    TJournalEntry entry = NewJournalEntry(kind.processingKind, key, *row, nomor);
    entry.description = description(QStringLiteral("Pengurusan"), kind, *row, nomor);
    const QString currency = row->text(QStringLiteral("kodeuangkas"));
    const Decimal cost = row->asDecimal(QStringLiteral("biaya"));
    AddLine(entry, ctx.accounts.setting(kind.processingCost, ctx.accounts.referenceCurrency()), cost, Decimal(1),
            currency);
    AddLine(entry, cash, -cost, Decimal(1), currency);
    plan.entries.push_back(std::move(entry));
}

// The handover settles the estimate: cash paid or returned, the difference
// between estimate and final cost as a discount (cheaper) or more income
// (dearer), the receivable that remained. Settled exactly, with nothing
// paid or returned, it books nothing: the number's journal is removed and
// the row marked.
void planHandover(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan, const TDocumentKind &kind)
{
    const auto row = LoadSourceRow(ctx, handoverRead(kind).forRow(key.id));
    const QString cash = RequireCashAccount(*row, cashMissing(*row));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(kind.handoverKind, key, *row, nomor);
    entry.description = description(QStringLiteral("Penyerahan"), kind, *row, nomor);
    const Decimal estimate = row->asDecimal(QStringLiteral("perkiraanbiaya"));
    const Decimal cost = row->asDecimal(QStringLiteral("biaya"));
    const Decimal paid = row->asDecimal(QStringLiteral("bayar"));
    const Decimal returned = row->asDecimal(QStringLiteral("pengembalian"));
    if (cost == estimate && paid.isZero() && returned.isZero()) {
        entry.removeOnly = true;
        plan.entries.push_back(std::move(entry));
        return;
    }
    const QString currency = row->text(QStringLiteral("kodeuangkas"));
    const QString reference = ctx.accounts.referenceCurrency();
    if (!(paid - returned).isZero())
        AddLine(entry, cash, paid - returned, Decimal(1), currency);
    const Decimal difference = estimate - cost;
    if (!difference.isZero())
        AddLine(entry, ctx.accounts.setting(difference > Decimal() ? kind.discount : kind.income, reference),
                difference, Decimal(1), currency);
    const Decimal receivable = -(estimate - row->asDecimal(QStringLiteral("sudahbayar")));
    if (receivable < Decimal())
        AddLine(entry, ctx.accounts.setting(kind.receivable, reference), receivable, Decimal(1), currency);
    plan.entries.push_back(std::move(entry));
}

// A cancelled application takes back what its application booked: the
// service income, less the part of the down payment kept as the
// cancellation fee; the receivable still open; and the refund paid out of
// the cancellation's cash holder. The application journal stays as it
// was written; together they leave the fee as income and the rest of the
// down payment returned. With nothing booked and nothing returned the
// cancellation books nothing and is marked all the same.
void planCancellation(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan, const TDocumentKind &kind)
{
    const auto row = LoadSourceRow(ctx, cancellationRead(kind).forRow(key.id));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(kind.cancellationKind, key, *row, nomor);
    entry.description = description(QStringLiteral("Pembatalan permohonan"), kind, *row, nomor);
    const Decimal estimate = row->asDecimal(QStringLiteral("perkiraanbiaya"));
    const Decimal dp = row->asDecimal(QStringLiteral("dp"));
    const Decimal refund = row->asDecimal(QStringLiteral("pengembalian"));
    const Decimal kept = dp - refund;
    if (estimate.isZero() && dp.isZero() && refund.isZero()) {
        entry.removeOnly = true;
        plan.entries.push_back(std::move(entry));
        return;
    }
    // The application booked in its cash holder's currency; without one
    // (nothing paid down) the cancellation's holder, else the reference.
    QString currency = row->text(QStringLiteral("kodeuangpermohonan")).trimmed();
    if (currency.isEmpty())
        currency = row->text(QStringLiteral("kodeuangkas")).trimmed();
    const QString reference = ctx.accounts.referenceCurrency();
    if (currency.isEmpty())
        currency = reference;
    if (!(estimate - kept).isZero())
        AddLine(entry, ctx.accounts.setting(kind.income, reference), estimate - kept, Decimal(1), currency);
    if (!(estimate - dp).isZero())
        AddLine(entry, ctx.accounts.setting(kind.receivable, reference), -(estimate - dp), Decimal(1), currency);
    if (!refund.isZero())
        AddLine(entry, RequireCashAccount(*row, cashMissing(*row)), -refund, Decimal(1), currency);
    plan.entries.push_back(std::move(entry));
}

} // namespace

std::vector<TSourceRead> DocumentReads(int kind)
{
    for (const TDocumentKind *document : {&passport(), &visa(), &insurance()}) {
        if (kind == document->applicationKind)
            return {applicationRead(*document)};
        if (kind == document->processingKind)
            return {processingRead(*document)};
        if (kind == document->handoverKind)
            return {handoverRead(*document)};
        if (kind == document->cancellationKind)
            return {cancellationRead(*document)};
    }
    return {};
}

void PlanMohonPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planApplication(ctx, key, plan, passport());
}

void PlanUrusPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planProcessing(ctx, key, plan, passport());
}

void PlanSerahTerimaPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planHandover(ctx, key, plan, passport());
}

void PlanPermohonanVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planApplication(ctx, key, plan, visa());
}

void PlanUrusVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planProcessing(ctx, key, plan, visa());
}

void PlanSerahTerimaVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planHandover(ctx, key, plan, visa());
}

void PlanMohonAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planApplication(ctx, key, plan, insurance());
}

void PlanUrusAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planProcessing(ctx, key, plan, insurance());
}

void PlanSerahTerimaAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planHandover(ctx, key, plan, insurance());
}

void PlanBatalPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planCancellation(ctx, key, plan, passport());
}

void PlanBatalVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planCancellation(ctx, key, plan, visa());
}

void PlanBatalAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    planCancellation(ctx, key, plan, insurance());
}
