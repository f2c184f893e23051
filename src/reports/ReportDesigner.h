#pragma once

#include "reports/ReportInput.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTimer;
class ReportDataBrowser;
class ReportPreview;

// The template editor: the template's text on the left with the datasets,
// columns and variables the report was prepared with (a double-click
// inserts them), the report as it prints on the right, refreshed while
// typing, and saving back into the report folder.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    ReportDesigner(const QString &fileName, const QString &text, std::shared_ptr<const ReportInput> input,
                   QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isModified() const;
    QString fileName() const { return m_fileName; }
    // The last error of the preview, empty when the template is fine.
    QString errorText() const { return m_error; }
    // A note above the editor (for instance that the template file is new).
    void setNotice(const QString &notice);

public slots:
    bool save();
    void refreshPreview();
    void reloadFromFile();

protected:
    void reject() override;

private:
    void buildUi();
    void insertText(const QString &text);
    void showLine(int line);
    void moveObject(int line, QPointF deltaMm);

    QString m_fileName;
    std::shared_ptr<const ReportInput> m_input;
    QPlainTextEdit *m_editor = nullptr;
    ReportDataBrowser *m_browser = nullptr;
    ReportPreview *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_notice = nullptr;
    QTimer *m_refresh = nullptr;
    QString m_error;
};
