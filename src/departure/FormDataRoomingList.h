#pragma once

#include "forms/FormDataTrans.h"

// "Data Rooming List": the rooms of the participants per stay (first and
// last night) for a period; new, change, view and print of a package's
// rooming list.
class TfrmDataRoomingList : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataRoomingList(QWidget *parent = nullptr);

    QString listSql() const;

protected:
    void _FilterExecute() override;

private:
    QVariant currentPaket() const;
};

// The overview as a window of the main window: the view right of the
// rooming menu opens it; its actions follow the rights of menu 10.
void ShowDataRoomingList();
