#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <memory>

class QCheckBox;
class QRadioButton;
class TAllOrOneFilter;
class TKxGrid;

// "Data Jadwal Perjalanan": the scheduled packages with their participants
// and hotel nights, where scheduling, rooming lists and departures start;
// prints the schedule (document 11) and the rooming list (document 14).
class TfrmJadwal : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmJadwal(QWidget *parent = nullptr);
    ~TfrmJadwal() override;

    // "Tampilkan data ": the three choices.
    QRadioButton *rbTanggal;
    QRadioButton *rbQuota;
    QRadioButton *rbBelumBerangkat;
    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    TKxGrid *dbgPeserta;
    TKxGrid *dbgHotel;
    TKxDataset *qryPeserta;
    TKxDataset *qryHotel;

    QAction *_InsertRooming = nullptr;
    QAction *_EditRooming = nullptr;
    QAction *_Pemberangkatan = nullptr;

    // The list's statement for the current choices.
    QString listSql() const;
    void applyFilter();

protected:
    void _CetakExecute() override;
    void _OnDelete() override;
    void _LayoutExecute() override;
    void _FilterExecute() override;
    void updateActions() override;

private:
    // The actions' captions, the rooming and departure actions, the list's menu.
    void buildScheduleActions();
    // "Tampilkan data ": by the period, the open quotas or all not departed, of one package or all.
    void buildFilter();
    // The participants and nights of the chosen package.
    void buildDetails();
    void loadDetails();
    QVariant currentPaket() const;

    std::unique_ptr<TKxDataset> m_peserta;
    std::unique_ptr<TKxDataset> m_hotel;
};

// The schedule list as a window of the main window (view right of the
// schedule menu).
void ShowJadwal();
