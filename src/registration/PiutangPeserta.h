#pragma once

#include <QString>
#include <QVariant>

// The registrations of "Data Piutang Peserta": direct registrations (no
// partner) that are not cancelled and owe in some currency, narrowed by
// the list's filters (one package, or every one; the paid-up ones shown
// or not). The list, its totals and the overview's receivables read the
// same rows through this text.

// "from pendaftaran p join peserta j ... join pakettravel t ... where ...",
// the registration under the alias p; idPaket null: every package.
QString PiutangPesertaOwnersSql(const QVariant &idPaket, bool tampilkanLunas);
