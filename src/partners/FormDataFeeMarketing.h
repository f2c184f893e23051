#pragma once

#include "forms/FormDataTrans.h"

class QTableView;

// "Data Fee Marketing": the payouts of a period with the lines of the
// selected one. Delete is for users of level 1 and refused while a line
// is posted.
class TfrmDataFeeMarketing : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataFeeMarketing(QWidget *parent = nullptr);

    QTableView *grdDetail;

protected:
    void _FilterExecute() override;
    void _DeleteExecute() override;

private:
    QVariant currentId() const;
    void refresh();
    void showLines();

    QString m_sql;
};

void ShowDataFeeMarketing();
