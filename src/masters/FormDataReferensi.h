#pragma once

#include "forms/FormDataDtl.h"

class QLineEdit;

// What distinguishes one reference list of a single name from another.
struct TReferensiSetup
{
    QString title;          // caption of the window
    QString actionName;     // main-window action whose icon the title shows
    QString sql;            // list query
    QString keyField;
    QString gridCaption;    // title of the name column
    QString detailLabel;    // label of the name field
    QString requiredLabel;  // "<label> harus diisi"
    int menuIndex = -1;
    QString reportFile;     // list template in the report folder, empty for none
    QString reportAlias;
    // The table has no auto-increment key: a new row takes the highest key
    // plus one inside its own transaction.
    QString keyedTable;
    int maxLength = 60;     // width of the name column
};

// A reference list whose rows are just a name (provinces, occupations,
// banks, destination cities, requirements): the grid of names, one name
// field in the detail panel, the name required.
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
