#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class TAllOrOneFilter;

// "Data Tabungan Peserta": the savings rows of a period, of every pilgrim
// ("Semua Peserta") or one, in every currency or one, with their deposits
// and withdrawals summed. New deposits and withdrawals, a balance used for
// a registration, the latest row of a pilgrim undone, the slip reprinted
// and the list printed from here.
class TfrmDataTabunganPeserta : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataTabunganPeserta(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaPeserta;
    QCheckBox *chkSemuaPeserta;
    TSearchField peserta;
    QComboBox *cmbKodeUang;        // "Semua Mata Uang" or one currency
    QAction *PakaiTabungan = nullptr;
    QAction *HapusTerakhir = nullptr;

    void setPesertaFilter(const QVariant &id, const QString &nama);

protected:
    void _FilterExecute() override;
    void _OnGetTotal() override;
    void updateActions() override;

private:
    QVariant currentId() const;
    void refresh();
    void deleteLatest();

    QString m_sql;
};

// The view right of the savings menu; the list (null without the right).
TfrmDataTabunganPeserta *ShowDataTabunganPeserta();
