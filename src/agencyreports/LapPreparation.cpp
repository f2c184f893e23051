/*
 * Prepares everything a report needs before printing, in a fixed order. It checks the print right,
 * collects the template variables and a one-row company dataset, and checks the required filter
 * panels. It then builds the report's main dataset and opens it on the connection. The variable
 * names and values are two lists that match by position.
 */
#include "agencyreports/LapPreparation.h"

#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/ProgramEnv.h"
#include "units/SqlLiterals.h"
#include "units/Validation.h"

TLapContext TLapContext::of(const TLapEntry &entry)
{
    // The ampersand marks a Qt keyboard shortcut in the menu caption; it is removed so the report
    // title shows plain text.
    return {entry.formInfo().caption, QString(entry.caption).remove(QLatin1Char('&')), CurrentUser.displayName};
}

QStringList LapVariableNames()
{
    // Each name pairs with the value at the same place in `LapVariableValues`; both lists hold 13
    // entries.
    return {QStringLiteral("NamaPerusahaan"), QStringLiteral("AlamatPerusahaan"), QStringLiteral("TelpPerusahaan"),
            QStringLiteral("Judul"),          QStringLiteral("Tgl1"),             QStringLiteral("Tanggal1"),
            QStringLiteral("Tgl2"),           QStringLiteral("Tanggal2"),         QStringLiteral("NamaUser"),
            QStringLiteral("cabang"),         QStringLiteral("KotaPerusahaan"),   QStringLiteral("DirekturUtamaPerusahaan"),
            QStringLiteral("NoIjin")};
}

QVariantList LapVariableValues(const TLapContext &context, const TLapInput &input)
{
    // The dates appear twice, as `Tgl1` and `Tanggal1` (and `Tgl2` and `Tanggal2`), both with the
    // same date.
    return {CompanySetting[cpNama], CompanySetting[cpAlamat], CompanySetting[cpTelp], context.judul,
            input.dari,             input.dari,               input.sampai,           input.sampai,
            context.namaUser,       CompanySetting[cpTelp],   CompanySetting[cpKota], CompanySetting[cpDirekturUtama],
            CompanySetting[cpNoIjin]};
}

QString LapCompanySql(const TLapContext &context, const TLapInput &input)
{
    // Always one row, with or without a stored logo.
    return QStringLiteral("select %1 NamaPerusahaan, %2 AlamatPerusahaan, %3 TelpPerusahaan, %4 Judul, %5 NamaLaporan, "
                          "cast(%6 as date) Tgl1, cast(%7 as date) Tgl2, %8 NamaUser, %9 KotaPerusahaan, ")
               .arg(QuoteStr(CompanySetting[cpNama]), QuoteStr(CompanySetting[cpAlamat]), QuoteStr(CompanySetting[cpTelp]),
                    QuoteStr(context.judul), QuoteStr(context.namaLaporan), QuoteDateSQL(input.dari), QuoteDateSQL(input.sampai),
                    QuoteStr(context.namaUser), QuoteStr(CompanySetting[cpKota]))
           + QStringLiteral("%1 DirekturUtamaPerusahaan, %2 NoIjin, s.nilai Logo from (select 1) one "
                            "left join setting s on s.nama = 'logo'")
                 .arg(QuoteStr(CompanySetting[cpDirekturUtama]), QuoteStr(CompanySetting[cpNoIjin]));
}

void RequireLapRight(const TLapEntry &entry)
{
    // Uses the menu entry's index with the print right.
    RequireRight(entry.formInfo().menuIndex, rmPrint);
}

void CheckLapFilters(const TLapEntry &entry, const TLapInput &input)
{
    const std::pair<TLapPanel, const TLapFilter *> filters[] = {
        {lpKota, &input.kota}, {lpPaket, &input.paket}, {lpPeserta, &input.peserta}, {lpAgen, &input.agen}};
    for (const auto &[panel, filter] : filters) {
        // `required` is a set of panel bits. A required panel that is unticked with no record
        // picked goes to `RequiredIf` as false, with that panel's caption and field.
        if ((entry.required & panel) && filter->empty())
            RequiredIf(false, LapPanelCaption(panel), LapPanelField(panel));
    }
}

QString LapTemplatePath(const TLapEntry &entry)
{
    return ReportDir() + entry.templateFile;
}

TLapPrepared PrepareLap(TKxConnection &connection, const TLapEntry &entry, const TLapInput &input, const TLapContext &context)
{
    // The right is checked before any query runs.
    RequireLapRight(entry);
    TLapPrepared prepared;
    prepared.variableNames = LapVariableNames();
    prepared.variableValues = LapVariableValues(context, input);
    prepared.company = LapQueryRows(connection, LapCompanySql(context, input));
    prepared.alias = entry.alias();
    // Filters are checked before the main dataset is built, so a missing required record stops
    // preparation before any work step touches the database.
    CheckLapFilters(entry, input);
    prepared.templatePath = LapTemplatePath(entry);
    // The dataset is built and opened on the same connection, so its steps and its final statement
    // share temporary tables.
    prepared.rows = OpenLapDataset(connection, entry.build(connection, input));
    return prepared;
}
