/*
 * Guards each read of the audit trail with the view right of miAudit, then hands the read to the
 * loaders of units/AuditTrail. The records and verification results they return are turned into
 * JSON objects under the field names the header lists. AuditUserId resolves a login name to its id
 * for a filter.
 */
#include "admin/AuditService.h"

#include "access/MenuIndex.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/SqlLiterals.h"

std::vector<TAuditRecord> AuditList(TKxConnection &connection, const TAuditFilter &filter)
{
    // The right is checked before the read, here and in the other two readers, so the query runs
    // only after the check has passed.
    RequireRight(miAudit, rmView);
    return LoadAuditList(connection, filter);
}

std::vector<TAuditRecord> AuditHistory(TKxConnection &connection, const QString &table, const QString &key)
{
    RequireRight(miAudit, rmView);
    return LoadAuditHistory(connection, table, key);
}

TAuditVerifyResult AuditVerify(TKxConnection &connection)
{
    RequireRight(miAudit, rmView);
    return VerifyAuditTrail(connection);
}

QVariant AuditUserId(TKxConnection &connection, const QString &userName)
{
    // The name is trimmed both for the lookup and for the message, so spaces around it never cause
    // a miss.
    const auto row = connection.select(QStringLiteral("select iduser from `user` where uname = %1").arg(QuoteStr(userName.trimmed())));
    if (row->isEmpty())
        throw EValidation(QStringLiteral("User %1 tidak ditemukan").arg(userName.trimmed()), QStringLiteral("user"));
    // The id is returned as a 64-bit integer inside the QVariant.
    return row->valueAt(0, 0).toLongLong();
}

TJson AuditRecordJson(const TAuditRecord &record)
{
    TJson json = TJson::object();
    json.insert(QStringLiteral("tabel"), TJson::string(record.table));
    json.insert(QStringLiteral("kunci"), TJson::string(record.key));
    json.insert(QStringLiteral("urut"), TJson::number(qint64(record.seq)));
    // The time goes out as text with seconds, not as a number.
    json.insert(QStringLiteral("waktu"), TJson::string(record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    json.insert(QStringLiteral("user"), TJson::string(record.userName));
    json.insert(QStringLiteral("iduser"), TJson::number(qint64(record.userId)));
    json.insert(QStringLiteral("komputer"), TJson::string(record.computer));
    json.insert(QStringLiteral("aksi"), TJson::string(record.action));
    json.insert(QStringLiteral("nomor"), TJson::string(record.number));
    json.insert(QStringLiteral("sebelum"), record.before);
    json.insert(QStringLiteral("sesudah"), record.after);
    json.insert(QStringLiteral("hash"), TJson::string(record.hash));
    return json;
}

TJson AuditVerifyJson(const TAuditVerifyResult &result)
{
    TJson json = TJson::object();
    json.insert(QStringLiteral("baris"), TJson::number(result.rows));
    json.insert(QStringLiteral("dokumen"), TJson::number(result.documents));
    TJson broken = TJson::array();
    // There is one item per break, in the result's order; a trail without breaks gives an empty
    // rusak array.
    for (const TAuditBreak &b : result.breaks) {
        TJson item = TJson::object();
        item.insert(QStringLiteral("tabel"), TJson::string(b.table));
        item.insert(QStringLiteral("kunci"), TJson::string(b.key));
        item.insert(QStringLiteral("urut"), TJson::number(qint64(b.seq)));
        item.insert(QStringLiteral("alasan"), TJson::string(b.reason));
        broken.append(item);
    }
    json.insert(QStringLiteral("rusak"), broken);
    return json;
}
