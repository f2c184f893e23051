/*
 * Builds, without writing anything, the journal lines of a participant's cancellation. A head
 * query reads the `pembatalan` amounts, the cash holder's currency, the participant and package
 * names, and the reference currency with its selling rate. From these come the package price, fee
 * and cash lines. Then each currency row of `pendaftarbiaya` adds its receivable and deposit
 * lines. The helper drops zero amounts, so a journal can hold fewer lines than the settings it may
 * name.
 */
#include "accounting/CancellationJournal.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"

namespace {

void add(std::vector<TJournalLine> &lines, int setting, const QString &kodeUang, const Decimal &amount, const Decimal &kurs,
         const QVariant &idPenyimpan = QVariant())
{
    // A zero amount adds no line, so the cash line is left out when the fee paid equals the
    // refund.
    if (amount == Decimal())
        return;
    TJournalLine line;
    line.setting = setting;
    line.kodeUang = kodeUang;
    line.amount = amount;
    line.kurs = kurs;
    line.idPenyimpan = idPenyimpan;
    lines.push_back(line);
}

} // namespace

Decimal TCancellationJournal::balance() const
{
    // Each line is rounded to cents before it is added. For example, 10 at a rate of 15000.333
    // adds 150003.33.
    Decimal sum;
    for (const TJournalLine &line : lines)
        sum += line.value();
    return sum;
}

TCancellationJournal CancellationJournal(TKxConnection &connection, qint64 idPendaftaran)
{
    // The two subselects take the currency marked acuan = 1, the lowest code when several are
    // marked. The columns are read below by their position, 0 to 11.
    const auto head = connection.select(
        QStringLiteral("select b.nomor, b.hargapaket, b.biayapembatalan, b.bayarpembatalan, b.pengembalian, b.idpenyimpan, "
                       "s.kodeuang, b.idpendaftaranbaru, ps.nama, pt.nama, "
                       "(select m.kodeuang from matauang m where m.acuan = 1 order by m.kodeuang limit 1), "
                       "(select m.kursjual from matauang m where m.acuan = 1 order by m.kodeuang limit 1) "
                       "from pembatalan b join pendaftaran p on p.idpendaftaran = b.idpendaftaran "
                       "left join peserta ps on ps.idpeserta = p.idpeserta "
                       "left join pakettravel pt on pt.idpakettravel = p.idpakettravel "
                       "left join penyimpan s on s.idpenyimpan = b.idpenyimpan where b.idpendaftaran = %1")
            .arg(idPendaftaran));
    // Because the registration is joined with an inner join, a cancellation whose registration is
    // gone is also reported as not found.
    if (head->isEmpty())
        throw EValidation(QStringLiteral("Data tidak ditemukan"));
    TCancellationJournal journal;
    journal.idPendaftaran = idPendaftaran;
    journal.nomor = head->textAt(0, 0);
    journal.pindahPaket = !head->isNullAt(0, 7);
    journal.keterangan = QStringLiteral("Pembatalan peserta atas nama %1 paket %2").arg(head->textAt(0, 8), head->textAt(0, 9));
    // If no reference currency is marked, the code falls back to "IDR".
    const QString acuan = head->isNullAt(0, 10) ? QStringLiteral("IDR") : head->textAt(0, 10);
    // A missing or zero rate becomes 1.
    const Decimal kursAcuan = head->isNullAt(0, 11) || head->decimalAt(0, 11) == Decimal() ? Decimal(1) : head->decimalAt(0, 11);
    // A cash holder with no currency, or no cash holder at all, books in the reference currency.
    const QString kodeKas = head->isNullAt(0, 6) ? acuan : head->textAt(0, 6);

    add(journal.lines, JsPembatalanPeserta, acuan, head->decimalAt(0, 1), Decimal(1));
    add(journal.lines, JsBiayaPembatalan, acuan, -head->decimalAt(0, 2), Decimal(1));
    // The cancellation's amounts are in the reference currency; the cash
    // line carries them at that currency's rate (normally 1).
    const Decimal kas = head->decimalAt(0, 3) - head->decimalAt(0, 4);
    // The line has no cash holder when the cancellation names none.
    add(journal.lines, TJournalLine::CashHolder, kodeKas, kas, kursAcuan,
        head->isNullAt(0, 5) ? QVariant() : QVariant(head->valueAt(0, 5).toLongLong()));

    // Ordering by currency code keeps the line order the same on every call.
    const auto rows = connection.select(QStringLiteral("select kodeuang, biaya, bayar, titipan, kursbatal from pendaftarbiaya "
                                                       "where idpendaftaran = %1 order by kodeuang")
                                            .arg(idPendaftaran));
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QString kode = rows->textAt(r, 0);
        const Decimal biaya = rows->decimalAt(r, 1);
        const Decimal bayar = rows->decimalAt(r, 2);
        const Decimal titipan = rows->decimalAt(r, 3);
        // A zero frozen rate is booked at 1.
        const Decimal kurs = rows->decimalAt(r, 4) == Decimal() ? Decimal(1) : rows->decimalAt(r, 4);
        // For example, a cost of 10000 with 7000 paid credits -3000. An overpayment gives a
        // positive line, a debit.
        add(journal.lines, JsPiutangPeserta, kode, -(biaya - bayar), kurs);
        // For a transfer with 7000 paid and 500 held, this +500 and the -7500 below net to -7000
        // on setting 5.
        add(journal.lines, JsTitipanPeserta, kode, titipan, kurs);
        // The transfer's money stays with the pilgrim, as deposits of his
        // new registration.
        if (journal.pindahPaket)
            add(journal.lines, JsTitipanPeserta, kode, -(bayar + titipan), kurs);
    }
    // The journal is returned as built; it is not checked that it balances.
    return journal;
}
