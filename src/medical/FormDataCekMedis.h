#pragma once

#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"

#include <QVariant>

class QCheckBox;
class TAllOrOneFilter;

// "Data Cek Medis": the registrations of a package (or of every package
// not departed yet) with their medical status and their latest check, so
// that the counter sees before departure who still lacks one ("Hanya yang
// belum cek medis"). Checks are recorded, corrected, deleted and their
// receipts reprinted from here; the list prints.
class TfrmDataCekMedis : public TfrmDataTrans
{
    Q_OBJECT
public:
    explicit TfrmDataCekMedis(QWidget *parent = nullptr);

    TAllOrOneFilter *semuaPaket;
    QCheckBox *chkSemuaPaket;
    TSearchField paket;
    QCheckBox *chkBelumSaja;

    void setPaketFilter(const QVariant &id, const QString &nama);

protected:
    void _FilterExecute() override;
    void _DeleteExecute() override;
    void _OnGetTotal() override;
    void updateActions() override;

private:
    QVariant currentCheck() const;
    void refresh();

    QString m_sql;
};

// The view right of the medical menu.
TfrmDataCekMedis *ShowDataCekMedis();
