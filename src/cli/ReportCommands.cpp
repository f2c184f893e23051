// jelavactl print: a document rendered to PDF or pictures without a display.
// jelavactl report: a report of the report forms prepared exactly as its
// form prepares it, written to PDF, CSV or Excel.

#include "CliCommands.h"
#include "ServiceCommand.h"

#include "access/MenuIndex.h"
#include "registration/RegistrationDocuments.h"
#include "registration/SiskopatuhSheet.h"
#include "reports/DocumentSql.h"
#include "reports/PrintCommand.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportExport.h"
#include "reports/ReportBuilder.h"
#include "agencyreports/LapCatalogue.h"
#include "agencyreports/LapPreparation.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/DateRoutines.h"
#include "units/KxDB.h"
#include "units/KxErrors.h"

#include <QDate>

namespace {

// The pilgrim data list (dkSiskoPatuh) is chosen by period, package and
// partner; the program builds its condition from them, so no SQL is ever typed.
QString periodUsage()
{
    // Printed to stderr by printSiskopatuh whenever any of its argument checks fails.
    return QStringLiteral("Pemakaian: jelavactl print 31 --from YYYY-MM-DD --to YYYY-MM-DD [--package ID] "
                          "[--partner ID] --pdf FILE | --png FOLDER | --xlsx FILE | --csv FILE");
}

// Reads an optional id into *id. An absent option leaves 0 and succeeds. A present one must parse
// as an integer above zero, so --package abc or --package 0 returns false and the caller reports
// usage.
bool readId(const CliContext &c, const QString &name, qint64 *id)
{
    *id = 0;
    if (!c.options.contains(name))
        return true;
    bool ok = false;
    *id = c.option(name).toLongLong(&ok);
    return ok && *id > 0;
}

int printSiskopatuh(const CliContext &c)
{
    // Both dates must be exactly yyyy-MM-dd. A missing option reads as an empty string, which
    // gives an invalid QDate and so a usage error below.
    const QDate from = QDate::fromString(c.option(QStringLiteral("from")), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(c.option(QStringLiteral("to")), QStringLiteral("yyyy-MM-dd"));
    qint64 package = 0;
    qint64 partner = 0;
    // Counts the non-empty output options among pdf, png, xlsx and csv. At least one is required.
    int outputs = 0;
    for (const char *name : {"pdf", "png", "xlsx", "csv"})
        outputs += c.option(QLatin1String(name)).isEmpty() ? 0 : 1;
    // Usage is refused unless the words are exactly the command and kind, both dates are valid
    // with from not after to, and each given id is positive. xlsx or csv may not be combined with
    // any other output, while pdf and png may appear together.
    if (c.words.size() != 2 || !from.isValid() || !to.isValid() || from > to || !readId(c, QStringLiteral("package"), &package)
        || !readId(c, QStringLiteral("partner"), &partner) || outputs == 0
        || (outputs > 1 && (!c.option("xlsx").isEmpty() || !c.option("csv").isEmpty()))) {
        err() << periodUsage() << "\n";
        return ExitUsage;
    }
    // The data as a spreadsheet: the print's columns, one row per pilgrim,
    // read as the --as user with the list's print right.
    for (const char *name : {"xlsx", "csv"}) {
        const QString file = c.option(QLatin1String(name));
        if (file.isEmpty())
            continue;
        // The spreadsheet path connects as the --as user. It needs the print right of the partner
        // registration menu when a partner is given, and of the registration menu otherwise.
        TKxConnection &connection = ServiceConnection(c);
        RequireRight(partner > 0 ? miPendaftaranMitra : miPendaftaran, rmPrint);
        SaveSiskopatuhSheet(connection, SiskopatuhCondition(from, to, package, partner), from, to, file);
        out() << file << "\n";
        // Returns after the first spreadsheet output found. The check above allows only one when
        // xlsx or csv is present.
        return ExitOk;
    }
    // The PDF and picture path opens the main connection directly instead of going through
    // ServiceConnection.
    c.configureMain();
    KxDB->FDBCon->open();
    LoadSettings();
    // The period is stored on the shared KxDB object as the start of each day, alongside the
    // condition passed below.
    KxDB->PrintPeriodFrom = from.startOfDay();
    KxDB->PrintPeriodTo = to.startOfDay();
    const QStringList files = PrintDocumentToFiles(dkSiskoPatuh, SiskopatuhCondition(from, to, package, partner),
                                                   c.option("pdf"), c.option("png"));
    out() << files.join(QLatin1Char('\n')) << "\n";
    return ExitOk;
}

int print(const CliContext &c)
{
    // The second word is compared with dkSiskoPatuh as a number. That kind gets its own checks,
    // and every other kind goes to RunPrintCommand.
    if (c.words.value(1) == QString::number(dkSiskoPatuh))
        return printSiskopatuh(c);
    // The period, id and spreadsheet options belong only to that kind. Giving any of them with
    // another kind is a usage error rather than being ignored.
    for (const char *name : {"from", "to", "package", "partner", "xlsx", "csv"})
        if (c.options.contains(QLatin1String(name))) {
            err() << "Opsi --" << name << " hanya untuk jenis 31\n";
            return ExitUsage;
        }
    c.configureMain();
    KxDB->FDBCon->open();
    LoadSettings();
    QString message;
    const int rc = RunPrintCommand(c.words, c.option("pdf"), c.option("png"), &message);
    // A message goes to stdout when RunPrintCommand returned 0 and to stderr otherwise. Its return
    // code passes straight through as the exit status.
    if (!message.isEmpty())
        (rc == 0 ? out() : err()) << message << "\n";
    return rc;
}

// ---------------------------------------------------------------- report

const QString ReportUsage = QStringLiteral(
    "report NAMA [--from yyyy-mm-dd --to yyyy-mm-dd] [--kota ID] [--paket ID] [--peserta ID] [--agen ID] "
    "[--tanggal yyyy-mm-dd] [--keagenan mitra|cs] [--jenis-bayar tunai|transfer|cek] "
    "(--pdf FILE | --csv FILE | --xlsx FILE) [--as NAMA]; report --list");

// Writes one tab-separated line per catalogue entry: caption, index, list name and template name.
int listReports()
{
    for (const TLapEntry &e : LapCatalogue())
        out() << e.formInfo().caption << "\t" << e.index << "\t" << e.listName() << "\t" << e.templateName() << "\n";
    out().flush();
    return ExitOk;
}

// Returns the fallback only when the option is absent. A present but non-ISO date throws
// EValidation instead.
QDate reportDateOption(const CliContext &c, const QString &name, const QDate &fallback)
{
    if (!c.options.contains(name))
        return fallback;
    const QDate date = QDate::fromString(c.option(name), Qt::ISODate);
    if (!date.isValid())
        throw EValidation(QStringLiteral("Tanggal --%1 \"%2\" tidak dikenal; tulis yyyy-mm-dd").arg(name, c.option(name)));
    return date;
}

// A filter given is "Semua" unticked with that id; an omitted one "Semua".
TLapFilter filterOption(const CliContext &c, const QString &name)
{
    if (!c.options.contains(name))
        return TLapFilter::all();
    bool ok = false;
    const qint64 id = c.option(name).toLongLong(&ok);
    if (!ok || id <= 0)
        throw EValidation(QStringLiteral("--%1 \"%2\" bukan nomor id").arg(name, c.option(name)));
    return TLapFilter::of(id);
}

// Maps the option to its 1-based position in choices, ignoring case and surrounding spaces, and
// returns 0 when it is absent. For example --jenis-bayar " Transfer" gives 2 and --keagenan mitra
// gives 1, while an unknown word throws with the list of choices.
int choiceOption(const CliContext &c, const QString &name, const QStringList &choices)
{
    if (!c.options.contains(name))
        return 0;
    const int position = int(choices.indexOf(c.option(name).trimmed().toLower()));
    if (position < 0)
        throw EValidation(QStringLiteral("--%1 \"%2\" tidak dikenal; pilih salah satu: %3")
                              .arg(name, c.option(name), choices.join(QStringLiteral(", "))));
    return position + 1;
}

TLapInput inputOf(const CliContext &c)
{
    // As the form starts: the current month and the server's date.
    const QDateTime now = KxDB->ServerTime();
    TLapInput in;
    in.dari = reportDateOption(c, QStringLiteral("from"), StartOfMonth(now).date());
    in.sampai = reportDateOption(c, QStringLiteral("to"), EndOfMonth(now).date());
    in.tanggal = reportDateOption(c, QStringLiteral("tanggal"), now.date());
    in.kota = filterOption(c, QStringLiteral("kota"));
    in.paket = filterOption(c, QStringLiteral("paket"));
    in.peserta = filterOption(c, QStringLiteral("peserta"));
    in.agen = filterOption(c, QStringLiteral("agen"));
    // 0 means the option was not given; 1 and 2 mean mitra and cs, in that order.
    in.keagenan = choiceOption(c, QStringLiteral("keagenan"), {QStringLiteral("mitra"), QStringLiteral("cs")});
    in.jenisBayar = choiceOption(c, QStringLiteral("jenis-bayar"),
                                 {QStringLiteral("tunai"), QStringLiteral("transfer"), QStringLiteral("cek")});
    return in;
}

// Exactly one of --pdf, --csv and --xlsx must be present. The check is on presence, so an option
// given with an empty value still counts and is passed on as the file name.
std::pair<QString, ReportExport::Format> outputOf(const CliContext &c)
{
    const std::pair<const char *, ReportExport::Format> kinds[] = {
        {"pdf", ReportExport::Pdf}, {"csv", ReportExport::Csv}, {"xlsx", ReportExport::Xlsx}};
    std::vector<std::pair<QString, ReportExport::Format>> given;
    for (const auto &[name, format] : kinds) {
        if (c.options.contains(QString::fromLatin1(name)))
            given.push_back({c.option(QString::fromLatin1(name)), format});
    }
    if (given.size() != 1)
        throw EValidation(QStringLiteral("Sebutkan satu file hasil: --pdf FILE, --csv FILE atau --xlsx FILE"));
    return given.front();
}

int report(const CliContext &c)
{
    if (c.has(QStringLiteral("list")))
        return listReports();
    // Every word after "report" forms the name, joined by single spaces, so a name with spaces can
    // be typed without quotes.
    const QString name = c.words.mid(1).join(QLatin1Char(' '));
    if (name.trimmed().isEmpty()) {
        err() << "Pemakaian: jelavactl " << ReportUsage << "\n";
        return ExitUsage;
    }
    const TLapEntry &entry = FindLapEntryByName(name);
    // The output is checked before connecting, so a missing or doubled output option fails without
    // opening the database.
    const auto [file, format] = outputOf(c);
    TKxConnection &connection = ServiceConnection(c);
    // inputOf runs only after connecting, because its defaults read the server time.
    LoadSettings(&connection);
    const TLapPrepared prepared = PrepareLap(connection, entry, inputOf(c), TLapContext::of(entry));
    // An empty result exits with ExitFailure and writes no file.
    if (prepared.rows->isEmpty()) {
        err() << "Data tidak ditemukan\n";
        return ExitFailure;
    }
    // The builder gets the prepared template, alias and rows, the company data as a second source
    // named Company, and the variables. The export may write several files, and all of them are
    // reported.
    TReportBuilder report;
    report.FileName = prepared.templatePath;
    report.Alias = prepared.alias;
    report.SetDataSource(prepared.rows);
    report.AddDataSource(prepared.company, QStringLiteral("Company"));
    report.SetVariables(prepared.variableNames, prepared.variableValues);
    const QStringList written = ReportExport::write(report.BuildDocument(), file, format);
    out() << "Laporan " << entry.listName() << " disimpan ke " << written.join(QStringLiteral(", ")) << "\n";
    return ExitOk;
}

} // namespace

// The print command sets its value options by assignment, and the report command gets them in its
// constructor. main merges all of these to parse the command line, and usageError checks the given
// options against each command's own list.
std::vector<CliCommand> ReportCommands()
{
    CliCommand command{"print", PrintCommandUsage() + QStringLiteral("\n  print 31 --from TGL --to TGL [--package ID] "
                                                                     "[--partner ID] --pdf FILE | --xlsx FILE | --csv FILE"
                                                                     "   data SISKOPATUH"),
                       print};
    command.valueOptions = {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("from"), QStringLiteral("to"),
                            QStringLiteral("package"), QStringLiteral("partner"), QStringLiteral("xlsx"),
                            QStringLiteral("csv"), QStringLiteral("as")};
    CliCommand reportCommand{"report", ReportUsage, report,
                             {"from", "to", "kota", "paket", "peserta", "agen", "tanggal", "keagenan", "jenis-bayar",
                              "pdf", "csv", "xlsx", "as"}};
    reportCommand.switches = {QStringLiteral("list")};
    return {command, reportCommand};
}
