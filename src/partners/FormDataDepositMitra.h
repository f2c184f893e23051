#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Deposit Mitra": the partners' deposits in a period, of every
// partner ("Semua Mitra") or one, with the sums in and out.
class TfrmDataDepositMitra : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataDepositMitra(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaMitra;
    QCheckBox *chkSemuaMitra;
    TSearchField agen;

protected:
    void _FilterExecute() override;
    void _DeleteExecute() override;
    void _OnGetTotal() override;

private:
    QVariant currentId() const;
    void refresh();

    QString m_sql;
};

void ShowDataDepositMitra();
