#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;

// "Data Deposit Mitra": the partners' deposits in a period, of every
// partner ("Semua Mitra") or one, with the sums in and out.
class TfrmDataDepositMitra : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataDepositMitra(QWidget *parent = nullptr);

    QCheckBox *chkSemuaMitra;
    TSearchField agen;

protected:
    void _FilterExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _OnGetTotal() override;
    void _ReprintExecute() override;
    void _LayoutNotaExecute() override;

private:
    QVariant currentId() const;
    void refresh();

    QVariant m_idAgen;
    QString m_sql;
};

void ShowDataDepositMitra();
