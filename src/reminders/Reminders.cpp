/*
 * Collects the reminder lines for a user. LoadReminders checks the reminders' own view right,
 * calls the loader of each wanted kind, and passes each kind's lines through aimLines and the
 * rights filter. The targets table maps each jenis to its kind, the opener name and the menu right
 * that screen needs. aimLines copies these onto the lines, and the kind and jenis checks read the
 * same table. The payment deadline in days and today's rates are read at most once per call and
 * shared by the installment and book loaders.
 */
#include "reminders/Reminders.h"

#include "access/MenuIndex.h"
#include "registration/RegistrationList.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"

namespace {

// The screen each kind of line opens and the right it asks for.
struct TReminderTarget
{
    QString jenis;
    int kind;
    QString aksi;
    int menuIndex;
    int mask;
};

const std::vector<TReminderTarget> &targets()
{
    using namespace ReminderJenis;
    // Built once on first use. Several jenis share one kind, and TanpaPaspor and Paspor open the
    // same screen with the same right.
    static const std::vector<TReminderTarget> list{
        {Cicilan, rkCicilan, QStringLiteral("_PesertaBayar"), miAngsuran, rmInsert},
        {CicilanMitra, rkCicilan, QStringLiteral("_MitraBayarPerPeserta"), miPembayaranMitra, rmInsert},
        {TanpaPaspor, rkPaspor, QStringLiteral("_UpdatePaspor"), miUpdatePaspor, rmInsert},
        {Paspor, rkPaspor, QStringLiteral("_UpdatePaspor"), miUpdatePaspor, rmInsert},
        {Visa, rkDokumen, QStringLiteral("_DataPermohonanVisa"), miPermohonanVisa, rmView},
        {Asuransi, rkDokumen, QStringLiteral("_DataPermohonanAsuransi"), miPermohonanVisa, rmView},
        {CekMedis, rkDokumen, QStringLiteral("_DataPendaftaran"), miPendaftaran, rmView},
        {Kuota, rkKuota, QStringLiteral("_PaketPerjalanan"), miPaketPerjalanan, rmView},
        {Jurnal, rkBuku, QStringLiteral("_JurnalPending"), miJurnalPending, rmView},
        {PiutangMitra, rkBuku, QStringLiteral("_PiutangMitra"), miPembayaranMitra, rmView},
        {Barang, rkBuku, QStringLiteral("_InputStok"), miInputStok, rmInsert},
    };
    return list;
}

const TReminderTarget *targetOf(const QString &jenis)
{
    for (const TReminderTarget &t : targets())
        if (t.jenis == jenis)
            return &t;
    return nullptr;
}

// Each line gets the screen of its kind.
void aimLines(std::vector<TReminderLine> &lines)
{
    for (TReminderLine &line : lines)
        if (const TReminderTarget *t = targetOf(line.jenis)) {
            line.aksi = t->aksi;
            line.menuIndex = t->menuIndex;
            line.mask = t->mask;
        }
}

bool jenisAllowed(const QString &jenis, const TRights &rights)
{
    const TReminderTarget *t = targetOf(jenis);
    return t && HasRight(rights, t->menuIndex, t->mask);
}

} // namespace

QDate PaymentDeadline(const QDate &departure, int batasPelunasan)
{
    // An invalid departure gives an invalid date. Otherwise, with batasPelunasan 30, the deadline
    // is 30 days before departure.
    return departure.isValid() ? departure.addDays(-batasPelunasan) : QDate();
}

bool ReminderLineAllowed(const TReminderLine &line, const TRights &rights)
{
    // A line with a negative menuIndex is never allowed, whatever the rights.
    return line.menuIndex >= 0 && HasRight(rights, line.menuIndex, line.mask);
}

bool ReminderKindAllowed(int kind, const TRights &rights)
{
    // One matching target is enough: rkBuku is allowed to a user who holds the view right of
    // pending journals, even without the stock-input insert right.
    for (const TReminderTarget &t : targets())
        if (t.kind == kind && HasRight(rights, t.menuIndex, t.mask))
            return true;
    return false;
}

std::vector<TReminderLine> LoadReminders(TKxConnection &connection, const TReminderQuery &query, const TReminderSettings &settings)
{
    // The reminders themselves are a grantable screen.
    if (!HasRight(query.rights, miPengingat, rmView))
        throw ENoRight(miPengingat);
    const QDate day = query.tanggal;
    auto wanted = [&](int kind) {
        // An empty kinds list means every kind, still limited to the kinds the user may open.
        return (query.kinds.isEmpty() || query.kinds.contains(kind)) && ReminderKindAllowed(kind, query.rights);
    };
    // -1 means not read yet; deadlineDays queries the stored value on first need and reuses it
    // after that.
    int batas = -1;
    TCurrencyRates rates;
    bool ratesRead = false;
    auto deadlineDays = [&] {
        if (batas < 0)
            batas = StoredBatasPelunasanHari(connection);
        return batas;
    };
    auto todaysRates = [&]() -> const TCurrencyRates & {
        if (!ratesRead) {
            rates = LoadCurrencyRates(connection);
            ratesRead = true;
        }
        return rates;
    };

    std::vector<TReminderLine> lines;
    auto add = [&](std::vector<TReminderLine> kindLines) {
        aimLines(kindLines);
        for (TReminderLine &line : kindLines)
            if (ReminderLineAllowed(line, query.rights))
                lines.push_back(std::move(line));
    };
    if (wanted(rkCicilan))
        add(InstallmentReminders(connection, day, settings, deadlineDays(), todaysRates()));
    if (wanted(rkPaspor))
        add(PassportReminders(connection, day, settings));
    if (wanted(rkDokumen))
        add(DocumentReminders(connection, day, settings));
    if (wanted(rkKuota))
        add(QuotaReminders(connection, day, settings));
    if (wanted(rkBuku))
        add(BookReminders(connection, day, settings, deadlineDays(), todaysRates(), query.rights));
    return lines;
}

// Used by BookReminders to leave out what the user may not open anyway.
bool ReminderJenisAllowed(const QString &jenis, const TRights &rights)
{
    return jenisAllowed(jenis, rights);
}
