#pragma once

#include "reports/ReportExport.h"
#include "reports/ReportPageModel.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolBar;
class QToolButton;
class ReportPageView;

// The preview of a report: page navigation, zoom, printing through the
// print dialog and export to PDF, PNG, JPEG, CSV, Excel and OpenDocument.
// Lives embedded in a panel of a form or inside a modal window.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);

    void setDocument(std::shared_ptr<const ReportDocument> doc);
    // The document shown got more pages, or (finished) its last ones and
    // its page totals: the page count and the view follow.
    void documentGrew(bool finished = false);
    const ReportDocument *document() const;
    ReportPageView *pageView() const { return m_view; }
    // Suggested file name for exports (without folder and extension).
    void setExportName(const QString &name) { m_exportName = name; }
    // Drops fills and greys when printing (character printers).
    void setPlainPrinting(bool plain) { m_plainPrinting = plain; }
    // Shows the close button (an embedded preview has no window frame).
    void setClosable(bool closable);

public slots:
    void print();
    void exportTo(ReportExport::Format format);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

signals:
    void closeRequested();

private:
    void buildToolBar();
    void updatePageControls(int page);
    void applyZoomChoice(int index);

    ReportPageView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QAction *m_close = nullptr;
    QAction *m_print = nullptr;
    QToolButton *m_export = nullptr;
    QString m_exportName;
    bool m_plainPrinting = false;
};
