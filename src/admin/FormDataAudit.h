#pragma once

#include "forms/FormDataTrans.h"
#include "units/AuditTrail.h"

class QComboBox;
class QGroupBox;
class TAuditChangesView;

// "Audit": the rows of the audit trail of a period, newest first, narrowed
// by user, table and action; the selected row's changed columns side by
// side beside the list; "Riwayat" opens the whole history of that row's
// document. Prints the list (DataAudit.fr3) and saves it as a spreadsheet.
// Read only; the view right of the Audit menu (administrator by default).
class TfrmDataAudit : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataAudit(QWidget *parent = nullptr);

    QGroupBox *grpSaring;
    QComboBox *cboUser;        // "Semua user" or one login
    QComboBox *cboTabel;       // "Semua tabel" or one table
    QComboBox *cboAksi;        // "Semua aksi" or one action
    TAuditChangesView *pnlPerubahan;

    TAuditFilter filter() const;
    // The selected row as a record (its JSON read back).
    TAuditRecord currentRecord() const;

protected:
    void _FilterExecute() override;
    void _RiwayatExecute() override;
    QStringList exportFilter() const override;

private:
    void fillChoices();
    void showCurrent();
};

// Opens the list (view right of the Audit menu).
void ShowDataAudit();
