#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class TKxConnection;

// Linking one of the pilgrim's passports ("Update Data Paspor") or visas
// ("Update Data Visa") to a registration: the registration then names it
// and its passport or visa data counts as complete. One family, told by
// its kind.
struct TLinkedDocumentKind
{
    int menuIndex;             // 5 passports, 6 visas
    QString table;             // "paspor", "visa"
    QString idColumn;          // "idpaspor", "idvisa"
    QString statusColumn;      // "statuspaspor", "statusvisa"
    QString requiredCaption;   // "Data paspor"
    QString notFound;          // "Data paspor tidak ditemukan"
    QString saved;             // "Data perubahan paspor tersimpan"
    QString notOwnMessage;     // the record belongs to another pilgrim
    QString searchCondition;   // the registration picker's condition
};
const TLinkedDocumentKind &PasporKind();
const TLinkedDocumentKind &VisaKind();

// A passport or visa as the form's group shows it.
struct TTravelDocument
{
    QVariant id;
    QString nomor;
    QString nama;
    QDate tanggal;
    QDate tglBerlaku;
    QString kota;

    bool assigned() const { return !id.isNull(); }
};

// The record by id, or the pilgrim's latest by date (none: not assigned).
TTravelDocument LoadTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &id);
TTravelDocument LatestTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &idPeserta);

// Links the record to the registration in one transaction on the locked
// registration: "Data pendaftaran" and the kind's caption are required;
// a record of another pilgrim is refused. Needs the insert right of the
// kind's menu (the edit right when the registration has a link already).
void LinkTravelDocument(TKxConnection &connection, const TLinkedDocumentKind &kind, const QVariant &idPendaftaran,
                        const QVariant &idDocument);
