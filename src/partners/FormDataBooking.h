#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class QTableView;
class TAllOrOneFilter;

// "Data Booking": the bookings of a period, of every partner or one, with
// the participants the partner registered for the package. Edit and
// delete are for users of level 1.
class TfrmDataBooking : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataBooking(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaMitra;
    QCheckBox *chkSemuaMitra;
    TSearchField agen;
    QTableView *grdPeserta;
    QAction *_DetailAngsur;

protected:
    void _FilterExecute() override;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _LihatExecute() override;

private:
    QVariant currentId() const;
    void refresh();
    void showPeserta();

    QString m_sql;
};

void ShowDataBooking();
