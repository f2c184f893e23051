#pragma once

#include "forms/FormDataDtl.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class QLineEdit;

// "Cari Data Penjadwalan": the packages with their schedule (quota,
// filled places, dates and flights) as a pick dialog; the caller's
// condition narrows the list ("and j.berangkat=0").
class TfrmCariPenjadwalan : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmCariPenjadwalan(const QString &condition = QString(), QWidget *parent = nullptr);

    QLineEdit *edtQuota;
    QLineEdit *edtTerisi;
    QLineEdit *edtKeterangan;
    QLineEdit *edtBerangkat;
    QLineEdit *edtPulang;
    QLineEdit *edtPesawatBerangkat;
    QLineEdit *edtPesawatPulang;

private:
    void showDetail();
};

// The picked package with its schedule; ids null when nothing was picked.
struct TCariPenjadwalan
{
    QVariant id;
    qint64 idPaket = 0;
    QString namaPaket;
    QString keterangan;
    QString pesawatBerangkat;
    QString pesawatPulang;
    QString airlines;
    QDateTime jadwalBerangkat;
    QDateTime jadwalPulang;
    qint16 quota = 0;
    qint16 terisi = 0;

    bool assigned() const { return !id.isNull(); }
};

// The pick dialog (the departure menu's view right for its buttons).
bool CariPenjadwalan(const QString &condition, const QString &keyword, TCariPenjadwalan &result);
