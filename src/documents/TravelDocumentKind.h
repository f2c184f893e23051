#pragma once

#include <QDate>
#include <QString>
#include <array>

// The three travel documents the agency obtains for its pilgrims run
// through one workflow (application, processing, result, handover). One
// descriptor per kind says where they differ: the tables and columns, the
// numbering and receipts, the rights, the registration link, the expiry
// rule and the texts. The services and the screens are written once over
// it; the classes named after a kind are thin instances.
enum class TDocumentType { Paspor, Visa, Asuransi };

struct TTravelDocumentKind
{
    TDocumentType type;
    QString code;                   // "passport", "visa", "insurance" (jelavactl)
    QString name;                   // "Paspor", "Visa", "Asuransi" (captions)
    QString lowerName;              // "paspor", "visa", "asuransi" (messages)

    // ---- tables and keys
    QString applicationTable;       // permohonanpaspor
    QString processingTable;        // uruspaspor (processing and result)
    QString handoverTable;          // serahterimapaspor
    QString cancellationTable;      // pembatalanpaspor
    QString documentTable;          // paspor (the issued document of a pilgrim)
    QString keyColumn;              // idpermohonanpaspor: the key of all three
    QString documentKey;            // idpaspor
    bool documentHasProvider;       // visa and insurance keep the provider
    int applicationNumberLength;    // width of the application's nomor

    // ---- the registration the result links
    QString registrationDocumentColumn;   // pendaftaran.idpaspor
    QString registrationStatusColumn;     // pendaftaran.statuspaspor
    QString registrationStatusValue;      // SQL literal of "complete"
    QString registrationCondition;        // the registration picker's condition

    // ---- numbering (DocumentKind) and printing
    int applicationNumberKind;      // 6, 7, 32
    int handoverNumberKind;         // 8, 9, 33
    int applicationReceiptKind;     // 6, 7, 32
    int settlementReceiptKind;      // 22, 23, 34
    int handoverReceiptKind;        // 8, 9, 33: the handover receipt
    int cancellationNumberKind;     // 37, 38, 39: number and receipt of a cancellation
    int manifestKind;               // 27 for passports, 0 for none

    // ---- rights (menu indexes)
    int entryMenu;                  // application and handover forms, pickers
    int listMenu;                   // application list
    int processingMenu;             // processing and result

    bool defaultEmployee;           // new documents start with the user's employee
    int expiryYears;                // expiry proposal: years later ...
    int expiryDays;                 // ... or days later

    // ---- captions and messages
    QString applicationCaption;     // "Form Permohonan Paspor"
    QString pickCaption;            // "Cari Data Permohonan Paspor"
    QString applicationListCaption; // "Data Permohonan Pengurusan Paspor"
    QString handoverCaption;        // "Form Serah Terima Paspor"
    QString cancellationCaption;    // "Form Pembatalan Permohonan Paspor"
    QString processingCaption;      // "Pengurusan Paspor"
    QString resultCaption;          // "Form Hasil Pengurusan Paspor"
    QString processingListCaption;  // "Data Pengurusan Paspor"
    QString applicationSaved;       // "Permohonan paspor berhasil disimpan"
    QString handoverSaved;
    QString cancellationSaved;      // "Pembatalan permohonan paspor berhasil disimpan"
    QString processingSaved;
    QString resultSaved;
    QString handedOver;             // "Paspor sudah diambil"
    QString receiverCaption;        // "Penerima paspor"
    QString handoverCostCaption;    // "Biaya pengurusan paspor"
    bool resultCostRequired;        // visa and insurance: the office's cost is not 0
    QString insertCaption;          // "&Mohon Paspor"
    QString handoverInsertCaption;  // "&Paspor Diserahkan"

    // ---- list templates and their dataset aliases (empty: none)
    QString applicationListTemplate;
    QString applicationListAlias;
    QString processingListTemplate;
    QString processingListAlias;
    QString resultListTemplate;
    QString resultListAlias;

    // ---- main-window actions (their icons title the forms)
    QString applicationListAction;  // _DataPermohonanPaspor
    QString processingAction;       // _UrusPaspor
    QString resultAction;           // _HasilPaspor
    QString processingListAction;   // _DataUrusPaspor

    // "Kota paspor", "Nama visa" ...: a field of the document in messages.
    QString documentCaption(const QString &field) const { return field + QLatin1Char(' ') + lowerName; }
};

const TTravelDocumentKind &TravelDocumentKind(TDocumentType type);
const std::array<const TTravelDocumentKind *, 3> &TravelDocumentKinds();
// The kind of a jelavactl word ("passport", "visa", "insurance"); null
// when there is none.
const TTravelDocumentKind *FindTravelDocumentKind(const QString &code);

// The expiry proposed for a document issued on that day: a passport the
// same day five years later (29 February gives 28 February), a visa and
// an insurance 30 days later. Invalid for an invalid date.
QDate ProposeExpiry(const TTravelDocumentKind &kind, const QDate &issued);

// The four states of an application (statuspermohonan+0).
enum TApplicationState { asBelumDiproses = 1, asSedangDiproses = 2, asSudahJadi = 3, asSudahDiambil = 4 };
QString ApplicationStateText(int state);
