#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The kinds of saved transactions that are posted as general-journal
// entries into the accounting database, by the code PostJournal takes.
// Codes 1 and 8 exist in the numbering but have no posting routine.
enum JournalSourceKind : int {
    jskPendaftaran = 2,           // direct registration (pendaftaran without partner)
    jskPendaftarBayar = 3,        // installment of a direct registration
    jskPendaftarBatal = 4,        // cancellation (pembatalan)
    jskAgenBayarPerPeserta = 5,   // partner's payment for one participant
    jskAgenBayarPerPaket = 6,     // partner's booking payment (bookingbayar)
    jskDaftarDariAgen = 7,        // registration through a partner
    jskMohonPaspor = 9,
    jskUrusPaspor = 10,
    jskSerahTerimaPaspor = 11,
    jskPermohonanVisa = 12,
    jskUrusVisa = 13,
    jskSerahTerimaVisa = 14,
    jskBayarBiaya = 15,           // outside-expense payment
    jskFeeMarketing = 16,         // one row of a fee-marketing payout (id and idx)
    jskMohonAsuransi = 17,        // insurance application and its down payment
    jskUrusAsuransi = 18,         // insurance processing: the office's cost paid out
    jskSerahTerimaAsuransi = 19,  // insurance handover: the settlement
    jskBatalPaspor = 20,          // cancelled passport application: its refund
    jskBatalVisa = 21,
    jskBatalAsuransi = 22,
    jskLayananBeli = 23,          // travel service purchase
    jskDepositLayanan = 24,       // money into or out of a travel service's deposit
    jskTabungan = 25,             // pilgrim's savings: deposit, withdrawal, use for a registration
    jskCekMedis = 26,             // medical check paid
    jskDepositMitra = 27,         // partner's deposit in or out
};

// What the program knows of one source kind.
struct TJournalSource
{
    int kind = 0;
    QString name;            // the source name of datajurnalpending ("pendaftarbayar")
    QString caption;         // the entry of the pending list's source menu
    QString table;           // the table whose row is marked posted
    QStringList keyColumns;  // its key: one column, or id and idx (fee marketing)
    std::vector<int> settings;   // account settings the kind needs (CheckAccountSettings)
};

// Every kind, in the order of the pending list's source menu: the first
// column of the menu (registrations, payments, expenses) then the second
// (passports, visas, fee marketing).
const std::vector<TJournalSource> &JournalSources();
// Null for a code or name without a source.
const TJournalSource *FindJournalSource(int kind);
const TJournalSource *FindJournalSource(const QString &name);
// How many entries of JournalSources() form the menu's first column, and
// where its third part (insurance, cancelled applications, services,
// savings, medical checks, partner deposits) begins.
constexpr int JournalSourceFirstColumn = 7;
constexpr int JournalSourceThirdPart = 14;
