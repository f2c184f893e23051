#pragma once

#include "forms/FieldBinder.h"
#include "forms/FormData.h"
#include "forms/FormRoutines.h"

#include <QFormLayout>
#include <QFrame>
#include <QToolButton>

// The master-data form: the list with an editing panel at its right, in
// which the current row is edited in place and saved with the post
// button (or Ctrl+S).
class TfrmDataDtl : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataDtl(QWidget *parent = nullptr);

    QFrame *pnlDetail;
    QWidget *pnlDtl;           // the edit fields, placed by the descendant
    QFormLayout *dtlLayout;    // a ready form layout in pnlDtl
    QWidget *pnlPostCancel;
    QToolButton *btnPost;
    QToolButton *btnCancel;
    QAction *_Save;
    TKxFieldBinder *fields;    // binds the detail widgets to the list query

    // Whether the detail panel shows while browsing (true by default).
    void setDetailVisibleWhileBrowsing(bool visible);
    // Posts the row being edited (what btnPost does).
    bool postRow();
    void cancelRow();

protected:
    void _InsertExecute() override;
    void _EditExecute() override;
    void stateChanged() override;
    void updateActions() override;
    bool listEditable() const override { return true; }
    // Focus on entering insert or edit; default: the first bound field.
    virtual void focusFirstField();
    // Runs after a successful post (the list is refreshed after it).
    virtual void afterPost();

private:
    bool m_detailDesignVisible = true;
};
