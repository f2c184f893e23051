#pragma once

#include "forms/ListReport.h"
#include "reports/ReportListAdapter.h"
#include "reports/ReportPageModel.h"
#include "reports/TKxReport.h"

#include <QFileInfo>
#include <QString>
#include <QtTest>

// The print of a list form (its report(), after openList): checks that it
// goes through the form's own template, templateName, which is found and
// read rather than replaced by the default layout, and that the list fits
// on one page; gives the printed document. A failed check is recorded as
// usual, so the caller ends the test after it:
//     const ReportDocument doc = PrintedList(form->report(), "DataAgen.fr3");
//     if (QTest::currentTestFailed())
//         return;
inline ReportDocument PrintedList(TKxListReport *listReport, const QString &templateName)
{
    ReportDocument doc;
    [&] {
        auto *adapter = qobject_cast<ReportListAdapter *>(listReport);
        QVERIFY(adapter);
        QCOMPARE(QFileInfo(adapter->templateFile()).fileName(), templateName);
        doc = adapter->report()->BuildDocument();
        QVERIFY2(!adapter->report()->UsesDefaultLayout(), "the template was not found or not read");
        QCOMPARE(doc.pageCount(), 1);
    }();
    return doc;
}
