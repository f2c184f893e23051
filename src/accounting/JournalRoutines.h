#pragma once

#include "accounting/JournalPlan.h"
#include "accounting/JournalReads.h"
#include "units/KxErrors.h"

#include <QString>
#include <memory>

class TKxDataset;

// The posting routines, one per source kind: each loads its source row
// with the names and accounts it needs, runs the kind's checks in their
// order (each raising EValidation with its message), and adds to the plan
// the journal the row becomes, with its description, numbers and lines.
// Nothing is written here: TAccountResolver may add a settings row before
// the posting's transactions, that is all.

using TJournalRoutine = void (*)(TPlanContext &, const TJournalRowKey &, TPostingPlan &);

// The routine of a kind; null for 1, 8 and codes without a source
// ("Belum tersedia").
TJournalRoutine JournalRoutineOf(int kind);

// The reads the routine of a kind makes for every row, which a chunk of
// rows reads together (TPlanReads); empty for a kind that reads row by row.
std::vector<TSourceRead> JournalReadsOf(int kind);

// Kinds 2 and 7 (JournalRegistration.cpp): the registration's revenue,
// receivables per currency, extra costs and discounts; then the down
// payment taken with it (seq 0), posted by kind 3 or 5 under a number of
// its own when it is not posted yet.
void PlanPendaftaran(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanDaftarDariAgen(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
// Their reads: the registration, its costs, other costs and down payment
// (whose own reads go row by row).
std::vector<TSourceRead> RegistrationReads(int kind);

// Kinds 3, 5 and 6 (JournalPayment.cpp): the cash received, the rate
// difference and the allocation over the receivables and deposits.
void PlanPendaftarBayar(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanAgenBayarPerPeserta(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanAgenBayarPerPaket(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
// Their reads: the payment row and its lines.
std::vector<TSourceRead> PaymentReads(int kind);

// Kind 4 (JournalCancellation.cpp).
void PlanPendaftarBatal(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> CancellationReads();

// Kinds 9 to 14 (JournalDocuments.cpp): passport and visa applications,
// their processing and their handover, at rate 1 in the cash holder's
// currency.
void PlanMohonPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanUrusPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanSerahTerimaPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanPermohonanVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanUrusVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanSerahTerimaVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
// The row each of those kinds (and 17 to 22) reads.
std::vector<TSourceRead> DocumentReads(int kind);

// Kind 15 (JournalExpense.cpp) and kind 16 (JournalFeeMarketing.cpp).
void PlanBayarBiaya(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> BayarBiayaReads();
void PlanFeeMarketing(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);

// Kinds 17 to 19 (JournalDocuments.cpp): insurance applications, their
// processing and handover, as passports and visas with settings 25 to 28.
void PlanMohonAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanUrusAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanSerahTerimaAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
// Kinds 20 to 22 (JournalDocuments.cpp): a cancelled application.
void PlanBatalPaspor(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanBatalVisa(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanBatalAsuransi(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
// Kinds 23 and 24 (JournalLayanan.cpp): a travel service bought, money put
// into or taken out of a service's deposit.
void PlanLayananBeli(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
void PlanDepositLayanan(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> LayananReads(int kind);
// Kind 25 (JournalTabungan.cpp): a pilgrim's savings row.
void PlanTabungan(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> TabunganReads();
// Kind 26 (JournalCekMedis.cpp): a medical check.
void PlanCekMedis(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> CekMedisReads();
// Kind 27 (JournalDepositMitra.cpp): a partner's deposit.
void PlanDepositMitra(TPlanContext &ctx, const TJournalRowKey &key, TPostingPlan &plan);
std::vector<TSourceRead> DepositMitraReads();

// ---- what the routines share

// The refusal of a row that is posted already: "Transaksi sudah
// diposting". A batch passes such rows by (another workstation posted them
// meanwhile); a single posting shows it.
class ETransactionPosted : public EValidation
{
public:
    ETransactionPosted();
};

// Loads the source row (first row of the statement) and runs the checks
// every kind starts with: "Data tidak ditemukan" without a row, "Periode
// tidak valid" without a date (the column named), "Transaksi sudah
// diposting" for a posted row.
std::shared_ptr<TKxDataset> LoadSourceRow(TPlanContext &ctx, const QString &sql,
                                          const QString &dateColumn = QStringLiteral("tanggal"));

// A new journal for the loaded row: its kept number, its date, the
// document number as notrans and nobukti.
TJournalEntry NewJournalEntry(int kind, const TJournalRowKey &key, const TKxDataset &row, const QString &nomor,
                              const QString &dateColumn = QStringLiteral("tanggal"));

// "Akun kas penyimpan belum disetting"
QString CashAccountMissingMessage();
// A cash holder's account, or the refusal with the message given.
QString RequireCashAccount(const TKxDataset &row, const QString &message,
                           const QString &column = QStringLiteral("kodeakunkas"));

void AddLine(TJournalEntry &entry, const QString &account, const Decimal &value, const Decimal &rate,
             const QString &currency);
// A cash line of an amount in `currency` at `rate` through a cash holder
// that keeps `holderCurrency`: in the amount's currency when the holder
// keeps it, else converted (the holders of these documents keep the
// reference currency) at rate 1 in the holder's currency.
void AddCashLine(TJournalEntry &entry, const QString &account, const QString &holderCurrency, const Decimal &value,
                 const Decimal &rate, const QString &currency);
