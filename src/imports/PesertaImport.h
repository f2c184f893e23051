#pragma once

#include "imports/ImportColumns.h"
#include "imports/SheetData.h"
#include "pilgrims/PesertaService.h"
#include "registration/PendaftaranInput.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

class TKxConnection;

// Pilgrims from a partner's spreadsheet into the register ("Impor
// Peserta"), optionally registered on one package in the same step.
//
// The clerk (or jelavactl) reads the file (ReadImportSource), settles the
// mapping of its columns (InitialMapping, then any change), looks at the
// preview of every row (PreviewImport) and imports (RunImport). Each row of
// the sheet is one of:
//  - new: a NIK the register does not hold; the pilgrim is added;
//  - a stored pilgrim with that NIK: its empty fields are filled from the
//    sheet ("update"), or it is left as it is ("skip"), chosen once for all;
//    with nothing to fill it is skipped;
//  - refused, with the reason on the cell: a NIK that is not 16 digits, a
//    date that is not a date, a sex neither L nor P, no name, a NIK twice
//    in the sheet, a passport without its dates or office, a hidden row, a
//    row of merged cells, and with a registration the registration form's
//    own refusals ("Peserta sudah mendaftar untuk keberangkatan bulan ...").
// The import runs in one transaction: every row that is not refused, or
// none at all when the clerk asks for all-or-nothing and any row is
// refused (in the preview or while saving).

// The sheet as the import reads it.
struct TImportSource
{
    QString path;
    std::vector<TSheetInfo> sheets;
    TSheet sheet;
    int headerRow = 0;
    std::vector<QString> headings;   // by column; index 0 unused
};

// A partner's sheet is a few hundred rows; a larger one is refused whole.
constexpr int MaxImportRows = 10000;

// Reads the sheet (empty name: the first visible one) and finds its row of
// headings. Raises EValidation: the file's own problems (see SheetFile), no
// row of headings, more than MaxImportRows rows.
TImportSource ReadImportSource(const QString &path, const QString &sheetName = QString());

// The mapping a sheet starts with: its headings matched by name, then the
// choices remembered for the partner (null: the agency's own sheets), then
// the given choices (heading or column letters -> field key).
TImportMapping InitialMapping(TKxConnection &connection, const TImportSource &source, const QVariant &idAgen,
                              const std::map<QString, QString> &choices = {});

enum class TImportMatch { Update, Skip };

// "Daftarkan ke paket": one registration per imported pilgrim on one
// package, as the registration form would make it (the package's price and
// facilities, the partner's booking price and its booking for a partner).
struct TImportDaftar
{
    QVariant idPaket;
    QVariant idKaryawan;
    QDate tanggal;                    // invalid: the server's date
    int rincianPiutang = 0;           // a partner's: 0 per participant, 1 per package
    bool buatBooking = false;         // a partner without a booking for the package: create it
};

struct TImportOptions
{
    TImportMapping mapping;
    TImportMatch match = TImportMatch::Update;
    bool allOrNothing = false;
    QVariant idAgen;                  // the partner the sheet came from; null: the agency's own
    std::optional<TImportDaftar> daftar;
};

enum class TImportStatus { Baru, Perbarui, Lewati, Tolak };
QString ImportStatusText(TImportStatus status);

// A remark on a cell: an error refuses the row; a note does not (a city
// the register does not know is left empty).
struct TImportIssue
{
    int column = 0;                   // sheet column; 0: the row as a whole
    QString message;
    bool error = true;
};

struct TImportRow
{
    int baris = 0;                    // the row number the spreadsheet shows
    TImportStatus status = TImportStatus::Baru;
    TPesertaInput peserta;            // what is stored: the sheet's values, or the stored pilgrim with those filled in
    QStringList filled;               // a stored pilgrim's fields the sheet fills
    std::optional<TPendaftarPaspor> paspor;   // a passport to store
    QVariant idPeserta;
    QVariant idPendaftaran;
    QString nomorPendaftaran;
    std::vector<TImportIssue> issues;

    bool refused() const { return status == TImportStatus::Tolak; }
    // The reasons of a refused row, joined.
    QString alasan() const;
    const TImportIssue *issueAt(int column) const;
};

struct TImportResult
{
    std::vector<TImportRow> rows;
    // The import wrote its rows (false for a preview and for an
    // all-or-nothing import that met a refusal).
    bool committed = false;
    // An all-or-nothing import met a refusal and stored nothing.
    bool aborted = false;

    int count(TImportStatus status) const;
};

// The preview: every row with its status, against the register as it is
// now; nothing is written. Needs the view right of the import. Raises
// EValidation when the name or the NIK column is not mapped, or the
// package to register on is gone.
TImportResult PreviewImport(TKxConnection &connection, const TImportSource &source, const TImportOptions &options);

// The import in one transaction, with the preview worked out again inside
// it; the mapping is remembered for the partner. Needs the insert right of
// the import; each pilgrim, passport and registration is saved through the
// register's and the registration's own services, with their rights.
TImportResult RunImport(TKxConnection &connection, const TImportSource &source, const TImportOptions &options);
