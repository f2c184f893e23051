#pragma once

#include "units/AuditTrail.h"
#include "units/Json.h"

#include <QString>
#include <QVariant>
#include <vector>

class TKxConnection;

// Reading the audit trail (units/AuditTrail.h) for the "Audit" list and
// jelavactl audit: each needs the view right of the Audit menu (miAudit),
// which only the administrator level holds until a level is given it.
// The trail is written by the services that save, never here.

// The rows of the filter, oldest first.
std::vector<TAuditRecord> AuditList(TKxConnection &connection, const TAuditFilter &filter);
// One document's rows in their order.
std::vector<TAuditRecord> AuditHistory(TKxConnection &connection, const QString &table, const QString &key);
// Every chain recomputed (VerifyAuditTrail).
TAuditVerifyResult AuditVerify(TKxConnection &connection);

// The id of a login name for the filter; "User <nama> tidak ditemukan"
// (EValidation) when there is none.
QVariant AuditUserId(TKxConnection &connection, const QString &userName);

// A row as JSON: tabel, kunci, urut, waktu, user, iduser, komputer, aksi,
// nomor, sebelum, sesudah (objects or null), hash.
TJson AuditRecordJson(const TAuditRecord &record);
// The result of a verification as JSON: baris, dokumen, rusak (the first
// broken row of each broken document: tabel, kunci, urut, alasan).
TJson AuditVerifyJson(const TAuditVerifyResult &result);
