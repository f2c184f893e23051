#pragma once

#include "reports/ReportMemoryTable.h"
#include "reports/ReportPageModel.h"
#include "reports/ReportTemplate.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TKxConnection;
struct TJenisManifestKolom;

// The manifest as the airline and the visa office get it: a page of the
// kind's columns (its order and titles) under four heading lines (company
// name, address, four spaces, the package name or the departure day), one
// row per participant of the manifest in print order. It is an ordinary
// report document: it previews, prints and exports like every page.
struct TManifestPrint
{
    ReportTemplate layout;
    std::shared_ptr<ReportMemoryTable> rows;   // dataset "Manifest"
};

// The dataset name the layout reads.
QString ManifestPrintAlias();

// The layout for the columns under the heading lines; a column the rows
// do not carry is left out.
ReportTemplate ManifestPrintLayout(const std::vector<TJenisManifestKolom> &kolom, const QStringList &heading);

// The saved manifests' lines (by package name, then print order), of live
// registrations whose passport is ready, with the columns of the kind of
// the first manifest. The heading's fourth line is `fourthLine`, or the
// package's name when it is empty. Company name and address come from the
// loaded company settings.
TManifestPrint BuildManifestPrint(TKxConnection &connection, const std::vector<qint64> &idManifest,
                                  const QString &fourthLine = QString());

// Laid out with the house styles of the report folder.
ReportDocument RenderManifestPrint(const TManifestPrint &print);

// BuildManifestPrint rendered to a PDF file (jelavactl manifest save --pdf).
void WriteManifestPdf(TKxConnection &connection, const std::vector<qint64> &idManifest, const QString &fourthLine,
                      const QString &path);
