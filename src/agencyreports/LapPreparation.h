#pragma once

#include "agencyreports/LapCatalogue.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class ReportDataSource;
class TKxConnection;

// Preparing a report of the catalogue, the same for the report filter
// forms and for jelavactl: the thirteen variables, the "Company" dataset,
// the required filters, the template and the main dataset. Nothing here
// shows anything.

// What the preparation shows of who asks for the report.
struct TLapContext
{
    QString judul;       // the form's caption ("Laporan Customer Service")
    QString namaLaporan; // the report's caption without accelerator
    QString namaUser;    // the acting user's display name

    static TLapContext of(const TLapEntry &entry);
};

// The thirteen variable names, in order: NamaPerusahaan, AlamatPerusahaan,
// TelpPerusahaan, Judul, Tgl1, Tanggal1, Tgl2, Tanggal2, NamaUser, cabang,
// KotaPerusahaan, DirekturUtamaPerusahaan, NoIjin.
QStringList LapVariableNames();
// Their values: the company settings, the form's caption, the period's
// dates, the user's name ("cabang" carries the company telephone).
QVariantList LapVariableValues(const TLapContext &context, const TLapInput &input);

// The "Company" dataset of this preparation: one row of constants
// (NamaPerusahaan, AlamatPerusahaan, TelpPerusahaan, Judul, NamaLaporan,
// Tgl1, Tgl2, NamaUser, KotaPerusahaan, DirekturUtamaPerusahaan, NoIjin)
// with Logo, the stored company logo (null when there is none). Built
// anew for every preparation, so its report name and dates are this one's.
QString LapCompanySql(const TLapContext &context, const TLapInput &input);

// The acting user needs the print right of the report's form: raises
// ENoRight "Anda tidak diperkenankan mengakses menu ini".
void RequireLapRight(const TLapEntry &entry);

// Every filter the report requires that was left empty with its "Semua"
// unticked stops the preparation: EValidation "<label> harus diisi" with
// the filter's field (LapPanelField), in the order city, package,
// participant, partner.
void CheckLapFilters(const TLapEntry &entry, const TLapInput &input);

// The template's full path in the report folder.
QString LapTemplatePath(const TLapEntry &entry);

// A report prepared without a form.
struct TLapPrepared
{
    QString templatePath;
    QString alias;
    QStringList variableNames;
    QVariantList variableValues;
    std::shared_ptr<const ReportDataSource> company;
    std::shared_ptr<const ReportDataSource> rows;
};

// The whole preparation on the connection, in the forms' order: right,
// variables, company, required filters, template, main dataset.
TLapPrepared PrepareLap(TKxConnection &connection, const TLapEntry &entry, const TLapInput &input,
                        const TLapContext &context);
