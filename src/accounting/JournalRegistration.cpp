// Kinds 2 and 7: a registration, direct or through a partner. The package
// price is the revenue, each currency's amount owed a receivable, extra
// costs add to the revenue and discounts reduce it; the down payment taken
// at registration is posted with it under a number of its own.

#include "accounting/JournalRoutines.h"
#include "accounting/JournalSourceKind.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/RowReader.h"

namespace {

// The account settings of a registration's lines.
struct TRegistrationSettings
{
    int receivable;
    int extraCost;
    int discount;
};

// Revenue is "haji" for a package kind so named (in any case, with spaces
// around), "umroh" for every other kind.
bool isHajj(const QString &jenis)
{
    return jenis.trimmed().compare(QLatin1String("haji"), Qt::CaseInsensitive) == 0;
}

// What a registration's routine reads: the row with its names, its costs
// per currency, its other costs and discounts, its down payment. Each
// answer names the registration, so that a chunk's answer can be told
// apart by row.
TSourceRead registrationRead(bool viaPartner)
{
    if (viaPartner)
        return {QStringLiteral("select p.*, pt.nama namapaket, ps.nama namapeserta, a.nama namaagen "
                               "from pendaftaran p left join pakettravel pt on pt.idpakettravel=p.idpakettravel "
                               "left join peserta ps on ps.idpeserta=p.idpeserta "
                               "left join agen a on a.idagen=p.idagen "
                               "where {key} and p.idagen is not null"),
                QStringLiteral("p.idpendaftaran"), QStringLiteral("idpendaftaran")};
    return {QStringLiteral("select p.*, pt.nama namapaket, jp.jenis jenispaket, ps.nama namapeserta "
                           "from pendaftaran p left join pakettravel pt on pt.idpakettravel=p.idpakettravel "
                           "left join jnspaket jp on jp.idjnspaket=pt.idjnspaket "
                           "left join peserta ps on ps.idpeserta=p.idpeserta "
                           "where {key} and p.idagen is null"),
            QStringLiteral("p.idpendaftaran"), QStringLiteral("idpendaftaran")};
}

TSourceRead registrationCostsRead()
{
    return {QStringLiteral("select kodeuang, biaya, kursawal, idpendaftaran from pendaftarbiaya where {key} order by kodeuang"),
            QStringLiteral("idpendaftaran"), QStringLiteral("idpendaftaran")};
}

TSourceRead registrationOthersRead()
{
    return {QStringLiteral("select biaya, potongan, kurs, idpendaftaran from pendaftarbiayalain where {key} order by idx"),
            QStringLiteral("idpendaftaran"), QStringLiteral("idpendaftaran")};
}

TSourceRead downPaymentRead()
{
    return {QStringLiteral("select idpendaftarbayar, posted, idpendaftaran from pendaftarbayar where {key} and seq=0"),
            QStringLiteral("idpendaftaran"), QStringLiteral("idpendaftaran")};
}

void addRegistrationLines(TPlanContext &ctx, TJournalEntry &entry, const TKxDataset &row, int revenueSetting,
                          const TRegistrationSettings &settings)
{
    const QString reference = ctx.accounts.referenceCurrency();
    const Decimal revenue = -(row.asDecimal(QStringLiteral("biayapaket")) * row.asDecimal(QStringLiteral("kurspaket")));
    if (!revenue.isZero())
        AddLine(entry, ctx.accounts.setting(revenueSetting, reference), revenue, Decimal(1), reference);

    const auto costs = ctx.select(registrationCostsRead().forRow(entry.key.id));
    const TKxRowReader costsIn(*costs);
    for (int r = 0; r < costsIn.count(); ++r) {
        const QString currency = costsIn.text(r, "kodeuang");
        const Decimal biaya = costsIn.decimal(r, "biaya");
        if (!biaya.isZero())
            AddLine(entry, ctx.accounts.setting(settings.receivable, currency), biaya, costsIn.decimal(r, "kursawal"),
                    currency);
    }

    const auto others = ctx.select(registrationOthersRead().forRow(entry.key.id));
    const TKxRowReader othersIn(*others);
    for (int r = 0; r < othersIn.count(); ++r) {
        const Decimal rate = othersIn.decimal(r, "kurs");
        const Decimal extra = -(othersIn.decimal(r, "biaya") * rate);
        if (!extra.isZero())
            AddLine(entry, ctx.accounts.setting(settings.extraCost, reference), extra, Decimal(1), reference);
        const Decimal discount = othersIn.decimal(r, "potongan") * rate;
        if (!discount.isZero())
            AddLine(entry, ctx.accounts.setting(settings.discount, reference), discount, Decimal(1), reference);
    }
}

// The down payment (seq 0) of the registration, posted by the payment
// routine of its kind with its own journal. One posted already (through
// the command line, or an earlier run) is left as it is: posting it again
// would be refused and hold the registration back for good.
void addDownPayment(TPlanContext &ctx, qint64 idPendaftaran, TJournalRoutine paymentRoutine, TPostingPlan &plan)
{
    const auto down = ctx.select(downPaymentRead().forRow(idPendaftaran));
    if (down->isEmpty() || down->valueAt(0, 1).toInt() == 1)
        return;
    paymentRoutine(ctx, TJournalRowKey{down->valueAt(0, 0).toLongLong(), 0}, plan);
}

} // namespace

std::vector<TSourceRead> RegistrationReads(int kind)
{
    return {registrationRead(kind == jskDaftarDariAgen), registrationCostsRead(), registrationOthersRead(),
            downPaymentRead()};
}

void PlanPendaftaran(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, registrationRead(false).forRow(key.id));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskPendaftaran, key, *row, nomor);
    entry.description = QStringLiteral("Pendaftaran peserta atas nama %1 paket %2")
                            .arg(row->text(QStringLiteral("namapeserta")), row->text(QStringLiteral("namapaket")));
    addRegistrationLines(ctx, entry, *row, isHajj(row->text(QStringLiteral("jenispaket"))) ? 1 : 23, {2, 3, 4});
    plan.entries.push_back(std::move(entry));
    addDownPayment(ctx, key.id, PlanPendaftarBayar, plan);
}

void PlanDaftarDariAgen(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan)
{
    const auto row = LoadSourceRow(ctx, registrationRead(true).forRow(key.id));
    const QString nomor = row->text(QStringLiteral("nomor"));
    TJournalEntry entry = NewJournalEntry(jskDaftarDariAgen, key, *row, nomor);
    entry.description = QStringLiteral("Pendaftaran agen %1 untuk %2")
                            .arg(row->text(QStringLiteral("namaagen")), row->text(QStringLiteral("namapeserta")));
    addRegistrationLines(ctx, entry, *row, 6, {7, 8, 9});
    plan.entries.push_back(std::move(entry));
    addDownPayment(ctx, key.id, PlanAgenBayarPerPeserta, plan);
}
