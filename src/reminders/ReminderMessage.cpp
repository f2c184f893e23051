/*
 * Fills a reminder's message template from one line and the sender's company details, and formats
 * the amounts and day counts it needs. ReminderMessage maps each placeholder name to its text,
 * using ReminderAmountsText, ReminderAmountsWords and ReminderDaysText, then copies the template
 * in a single pass, replacing each known {name}. Amounts in several currencies are joined with
 * commas and a final "dan".
 */
#include "reminders/ReminderMessage.h"

#include "reports/ReportFormat.h"

#include <QHash>

namespace {

// Figures as the receipts print them: decimals only when there are cents.
QString figure(const TReminderAmount &a)
{
    // A value equal to itself when rounded to no decimals prints without cents: 500000 gives "IDR
    // 500.000", while 1250.5 keeps two decimals.
    const bool whole = a.jumlah.rounded(0) == a.jumlah;
    return a.kodeUang + QLatin1Char(' ') + ReportFormat::number(a.jumlah, whole ? 0 : 2);
}

QString joinAnd(const QStringList &parts)
{
    // An empty list gives an empty string and one part comes back unchanged; three parts A, B, C
    // give "A, B dan C".
    if (parts.size() <= 1)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" dan ") + parts.last();
}

} // namespace

QStringList ReminderPlaceholders()
{
    return {QStringLiteral("{nama}"),      QStringLiteral("{nomor}"),     QStringLiteral("{paket}"),
            QStringLiteral("{jumlah}"),    QStringLiteral("{terbilang}"), QStringLiteral("{titipan}"),
            QStringLiteral("{batas}"),     QStringLiteral("{hari}"),      QStringLiteral("{keterangan}"),
            QStringLiteral("{perusahaan}"), QStringLiteral("{telp}")};
}

QString ReminderAmountsText(const std::vector<TReminderAmount> &amounts)
{
    QStringList parts;
    for (const TReminderAmount &a : amounts)
        parts << figure(a);
    return joinAnd(parts);
}

QString ReminderAmountsWords(const std::vector<TReminderAmount> &amounts)
{
    QStringList parts;
    for (const TReminderAmount &a : amounts) {
        // Only parts after the first get a lower-case first letter, so the text still opens the
        // way amountInWords writes it.
        QString words = ReportFormat::amountInWords(a.jumlah, a.kodeUang);
        // Inside a sentence the words start in lower case.
        if (!parts.isEmpty() && !words.isEmpty())
            words[0] = words[0].toLower();
        parts << words;
    }
    return joinAnd(parts);
}

QString ReminderDaysText(int hari)
{
    if (hari == 0)
        return QStringLiteral("hari ini");
    // A positive count is days still to go and a negative one is days past: 10 gives "10 hari
    // lagi", and -3 gives "lewat 3 hari".
    return hari > 0 ? QStringLiteral("%1 hari lagi").arg(hari) : QStringLiteral("lewat %1 hari").arg(-hari);
}

QString ReminderMessage(const TReminderLine &line, const QString &templateText, const TReminderSender &sender)
{
    // With no valid deadline, both {batas} and {hari} become empty rather than showing a date or a
    // day count.
    const QHash<QString, QString> values{
        {QStringLiteral("nama"), line.nama},
        {QStringLiteral("nomor"), line.nomor},
        {QStringLiteral("paket"), line.namaPaket},
        {QStringLiteral("jumlah"), ReminderAmountsText(line.jumlah)},
        {QStringLiteral("terbilang"), ReminderAmountsWords(line.jumlah)},
        {QStringLiteral("titipan"), ReminderAmountsText(line.titipan)},
        {QStringLiteral("batas"), line.batas.isValid() ? ReportFormat::dateTime(line.batas.startOfDay(), QStringLiteral("dd MMMM yyyy"))
                                                       : QString()},
        {QStringLiteral("hari"), line.batas.isValid() ? ReminderDaysText(line.hari) : QString()},
        {QStringLiteral("keterangan"), line.keterangan},
        {QStringLiteral("perusahaan"), sender.perusahaan},
        {QStringLiteral("telp"), sender.telp},
    };
    // One pass over the template: what a value brings in is never read
    // again as a placeholder.
    QString out;
    out.reserve(templateText.size() + 64);
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        // A brace with no closing brace after it, or a name missing from the map such as "{x}",
        // falls through, and its characters are copied literally.
        if (templateText[i] == QLatin1Char('{')) {
            const qsizetype close = templateText.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                const QString name = templateText.mid(i + 1, close - i - 1);
                const auto found = values.constFind(name);
                if (found != values.constEnd()) {
                    out += found.value();
                    // Jumping to the closing brace, with the loop's ++i, resumes the copy just
                    // past the placeholder.
                    i = close;
                    continue;
                }
            }
        }
        out += templateText[i];
    }
    // An empty company phone or name leaves no blank tail to copy.
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}
