#pragma once

#include "forms/FormTransaksi.h"

#include <QVariant>
#include <functional>

class TKursModel;
class TLineGrid;

// Called after every successful save of the rates, with the user data
// given to ShowKurs (the registration forms re-read their rates).
using TKursCallback = std::function<void(const QVariant &userData)>;

// The exchange-rate window: a small tool window, always on top at the top
// right of the screen, listing the selling rate of every currency but the
// reference currency. "Update Kurs" makes the rates editable; "Simpan"
// stores them all in one transaction (SaveKurs), or none.
class TfrmKurs : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmKurs(QWidget *parent = nullptr);

    TLineGrid *dbgKurs;
    TKursModel *kurs;
    QPushButton *btnUpdate;
    QAction *_Refresh;
    QAction *_UpdateKurs;

    void SetCallback(const TKursCallback &callback, const QVariant &userData);
    // Reads the rates again; the grid becomes read-only.
    void Refresh();
    // Makes the rates editable (with the right to change them).
    void UpdateKurs();
    bool editing() const;
    // Top right of the screen, 60 pixels from the top.
    void PlaceOnScreen();

protected:
    void _OnClearForm() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;

private:
    void batalOrTutup();
};

// Opens the rate window, or brings the open one to the front with the new
// callback.
TfrmKurs *ShowKurs(const TKursCallback &callback = {}, const QVariant &userData = QVariant());
