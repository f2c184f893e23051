/*
 * Fills a read's {key} placeholder for one row or for a chunk of keys, runs each read once per
 * chunk, and hands each row its slice of the shared answer. fetch() comes before take(): it
 * replaces what was kept, stores a dataset and a table of each dataset row's key for every read,
 * and indexes each row's one-row statement text. take() looks a routine's exact text up there and
 * filters the dataset to that key.
 */
#include "accounting/JournalReads.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"

#include <charconv>

namespace {

const QString KeyPlaceholder = QStringLiteral("{key}");

// Text that does not parse as a number leaves the key at 0.
qint64 keyFromRaw(std::string_view raw)
{
    qint64 id = 0;
    std::from_chars(raw.data(), raw.data() + raw.size(), id);
    return id;
}

} // namespace

QString TSourceRead::forRow(qint64 id) const
{
    // Every {key} is replaced; keyColumn p.idpendaftaran and id 42 give p.idpendaftaran=42, the
    // exact text take() later looks up.
    return QString(sql).replace(KeyPlaceholder, keyColumn + QLatin1Char('=') + QString::number(id));
}

QString TSourceRead::forRows(const std::vector<qint64> &ids) const
{
    QStringList list;
    list.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        list << QString::number(id);
    // Ids 1 and 2 give p.idpendaftaran in (1, 2); statements() and fetch() never reach here with
    // no ids.
    return QString(sql).replace(KeyPlaceholder,
                                keyColumn + QStringLiteral(" in (") + list.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

QStringList TPlanReads::statements(const std::vector<TSourceRead> &reads, const std::vector<qint64> &ids)
{
    QStringList texts;
    if (ids.empty())
        return texts;
    for (const TSourceRead &read : reads)
        texts << read.forRows(ids);
    return texts;
}

void TPlanReads::fetch(TKxConnection &main, const std::vector<TSourceRead> &reads, const std::vector<qint64> &ids)
{
    // Cleared first, so after an empty chunk every take() finds nothing and the row goes to the
    // server.
    clear();
    if (ids.empty())
        return;
    for (const TSourceRead &read : reads) {
        TAnswer answer;
        answer.rows = std::shared_ptr<TKxDataset>(main.select(read.forRows(ids)));
        const int keyField = answer.rows->requireField(read.keyField);
        // Each row of the answer told by its key once, through the rows
        // themselves (not their order on screen).
        auto keyOfRow = std::make_shared<std::vector<qint64>>(std::size_t(answer.rows->totalRecordCount()), 0);
        answer.rows->setFilterFunction([&keyOfRow = *keyOfRow, keyField](const TKxDataset::Record &record) {
            keyOfRow[std::size_t(record.row)] = keyFromRaw(record.raw(keyField));
            return true;
        });
        // Removed again at once: the filter only fills keyOfRow by the dataset's own row number
        // and keeps every row.
        answer.rows->setFilterFunction({});
        answer.keyOfRow = std::move(keyOfRow);
        const int index = int(m_answers.size());
        m_answers.push_back(std::move(answer));
        for (const qint64 id : ids)
            m_rows.insert(read.forRow(id), TRowAnswer{index, id});
    }
}

void TPlanReads::clear()
{
    m_rows.clear();
    m_answers.clear();
}

std::shared_ptr<TKxDataset> TPlanReads::take(const QString &sql)
{
    const auto found = m_rows.constFind(sql);
    if (found == m_rows.constEnd())
        return nullptr;
    TAnswer &answer = m_answers[std::size_t(found->answer)];
    // The routine still holds this answer for another row: that row's
    // view stays as it is.
    if (answer.rows.use_count() > 1)
        return nullptr;
    const std::shared_ptr<const std::vector<qint64>> keyOfRow = answer.keyOfRow;
    const qint64 id = found->id;
    // Narrows the shared dataset to rows whose stored key equals this id; no such row gives an
    // empty answer, not null.
    answer.rows->setFilterFunction([keyOfRow, id](const TKxDataset::Record &record) {
        return (*keyOfRow)[std::size_t(record.row)] == id;
    });
    return answer.rows;
}
