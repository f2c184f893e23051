#pragma once

#include "agencyreports/LapDataset.h"
#include "agencyreports/LapInput.h"

#include <QString>
#include <functional>
#include <vector>

class TKxConnection;

// The catalogue of the agency's periodic reports: per report its form, its
// index in the form's pop-up list, its caption, the option panels it
// shows, the filters it requires, its template and the builder of its
// main dataset. The report filter forms and `jelavactl report` both read
// it, so that a report prepared from the command line is the report the
// form shows.

enum TLapForm { lfCS, lfAgen, lfManifest, lfKeuangan, lfBarang };
constexpr int LapFormCount = 5;

// Option panels of the forms.
enum TLapPanel : unsigned {
    lpTanggal = 1u << 0,        // pnlOptTanggal: the period "Dari" .. "Sampai"
    lpKota = 1u << 1,           // pnlOptKota
    lpPaket = 1u << 2,          // pnlOptPaket
    lpPeserta = 1u << 3,        // pnlOptPeserta
    lpAgen = 1u << 4,           // pnlOptAgen
    lpTanggalTunggal = 1u << 5, // pnlTanggal of TfrmLapCS: one date
    lpStatus = 1u << 6,         // "Keagenan" and "Jenis pembayaran" of TfrmLapKeuangan
};

// One report filter form.
struct TLapFormInfo
{
    TLapForm form;
    QString className;   // "TfrmLapCS"
    QString caption;     // "Laporan Customer Service"
    QString actionName;  // "_LapCS"
    int menuIndex;       // its print right
    QString alias;       // name of the main dataset in its templates
    int defaultIndex;    // the report chosen when the form opens
};

using TLapBuilder = std::function<TLapDataset(TKxConnection &, const TLapInput &)>;

struct TLapEntry
{
    TLapForm form;
    int index;           // in the form's pop-up list
    QString caption;     // "Data Peserta per Kota"
    unsigned panels;     // TLapPanel bits shown for it
    unsigned required;   // TLapPanel bits whose filter needs a record when "Semua" is unticked
    QString templateFile; // "LapCSPesertaPerKota.fr3", in the report folder
    TLapBuilder build;

    const TLapFormInfo &formInfo() const;
    QString alias() const { return formInfo().alias; }
    // The template's name without ".fr3".
    QString templateName() const;
    // The caption as `jelavactl report --list` shows it: qualified by the
    // form's caption ("Laporan Kemitraan/Data Peserta per Kota") when
    // another form offers a report of the same caption.
    QString listName() const;
};

const TLapFormInfo &LapFormInfo(TLapForm form);
const std::vector<TLapFormInfo> &LapForms();
// Every report of every form, by form and index.
const std::vector<TLapEntry> &LapCatalogue();
// The reports of one form in index order.
std::vector<const TLapEntry *> LapEntries(TLapForm form);
// nullptr when the form has no report of that index.
const TLapEntry *FindLapEntry(TLapForm form, int index);
// A report by the name a user types: its caption (when only one form
// offers it), the caption qualified by its form's caption, or its
// template's name (with or without ".fr3"); letter case ignored. Raises
// EValidation with the candidates when the caption is shared, and with
// "Laporan ... tidak dikenal" when nothing matches.
const TLapEntry &FindLapEntryByName(const QString &name);

// The captions of the filter panels, as the required-field messages
// name them: "Kota", "Paket Perjalanan", "Peserta", "Mitra".
QString LapPanelCaption(TLapPanel panel);
// The field the form focuses for a filter's message ("kota", "paket" ...).
QString LapPanelField(TLapPanel panel);
