#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
class TKxDataset;

// What the list forms need of a report: the report component implements
// it and registers its factory at start-up, so that the form bases do not
// depend on the report engine.
class TKxListReport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setTemplate(const QString &fileName, const QString &alias) = 0;
    virtual QString templateFile() const = 0;
    virtual void setDataset(TKxDataset *dataset) = 0;
    virtual TKxDataset *dataset() const = 0;
    // The panel the preview opens in (inside the list form).
    virtual void setPreviewIn(QWidget *panel) = 0;
    virtual void setVariable(const QString &name, const QVariant &value) = 0;
    virtual void addDataset(const QString &name, TKxDataset *dataset) = 0;
    virtual void preview() = 0;
    virtual void design() = 0;
    virtual bool isOpen() const = 0;
    virtual void closeWindows() = 0;
    virtual void fitPreview() = 0;
    virtual void scrollPreview(int delta) = 0;

    // Runs before every preview, print and design (report variables).
    std::function<void()> OnPrepare;
};

using ListReportFactory = std::function<TKxListReport *(QObject *owner)>;
void SetListReportFactory(ListReportFactory factory);
// nullptr when no report component is registered.
TKxListReport *CreateListReport(QObject *owner);
