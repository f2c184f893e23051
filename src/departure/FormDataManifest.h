#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

class QCheckBox;
class TAllOrOneFilter;

// "Data Pembuatan Manifest": the manifests of a period, of all employees
// or one; new, change, view, delete and the print of a manifest again.
class TfrmDataManifest : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataManifest(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaKaryawan;
    QCheckBox *chkSemuaKaryawan;
    TSearchField karyawan;

    QString listSql() const;

protected:
    void _LihatExecute() override;
    void _OnDelete() override;
    void _FilterExecute() override;

private:
    QVariant currentManifest() const;

};

// The manifest list as a window of the main window (view right of the
// manifest menu).
void ShowDataManifest();
