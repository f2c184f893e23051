#pragma once

#include "reports/ReportInput.h"

#include <QTreeWidget>

// The designer's list of what a template can use: the datasets with their
// columns, the variables and the functions. A double-click asks for the
// expression to be inserted into the template.
class ReportDataBrowser : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ReportDataBrowser(QWidget *parent = nullptr);
    void setInput(const ReportInput &input);

signals:
    void insertRequested(const QString &text);

private:
    void itemActivated(QTreeWidgetItem *item);
};
