#pragma once

#include "forms/FormDataDtl.h"

class QLineEdit;
struct TReferenceTable;

// What distinguishes one reference list of a single name from another.
struct TReferensiSetup
{
    QString title;          // caption of the window
    QString actionName;     // main-window action whose icon the title shows
    QString sql;            // list query
    QString keyField;
    QString gridCaption;    // title of the name column
    QString detailLabel;    // label of the name field
    int menuIndex = -1;
    QString reportFile;     // list template in the report folder, empty for none
    QString reportAlias;
    // The reference table whose service saves the rows (its field set names
    // the required caption); none when the descendant sets a service of
    // its own (provinces, partner kinds).
    const TReferenceTable *table = nullptr;
    int maxLength = 60;     // width of the name column
};

// A reference list whose rows are just a name (provinces, occupations,
// banks, destination cities, requirements): the grid of names, one name
// field in the detail panel, the row saved by its service (which requires
// the name).
class TfrmDataReferensi : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataReferensi(const TReferensiSetup &setup, QWidget *parent = nullptr);

    QLineEdit *edtNama;

    const TReferensiSetup &setup() const { return m_setup; }

protected:
    void focusFirstField() override;

private:
    TReferensiSetup m_setup;
};
