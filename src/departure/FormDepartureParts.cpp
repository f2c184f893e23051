#include "departure/FormDepartureParts.h"

#include "departure/JadwalService.h"
#include "departure/ManifestPrint.h"
#include "reports/TKxReport.h"
#include "units/KxDB.h"
#include "units/ProgramEnv.h"

void PreviewManifestPrint(const std::vector<qint64> &idManifest, const QString &fourthLine)
{
    const TManifestPrint print = BuildManifestPrint(*KxDB->FDBCon, idManifest, fourthLine);
    TKxReport report;
    report.FileName = ReportDir() + QStringLiteral("Manifest.fr3");
    report.Alias = ManifestPrintAlias();
    report.SetDataSource(print.rows);
    report.SetTemplate(print.layout);
    report.Preview();
}

std::function<bool(TJadwalPeserta &, const QVariant &)> SeatSetter(QString TJadwalPeserta::*member)
{
    return [member](TJadwalPeserta &line, const QVariant &value) {
        const QString text = value.toString().trimmed();
        if (text.size() > 10)
            return false;
        line.*member = text;
        return true;
    };
}
