#pragma once

#include "forms/FormData.h"

class QLineEdit;

// "Cari Data Pendaftaran": the registrations with their pilgrim, package and
// partner, as a pick list (grid "Nomor Pendaftaran", "Nama Jamaah") with the
// selected registration's details beside it.
class TfrmCariPendaftaran : public TfrmData
{
    Q_OBJECT
public:
    // extraCondition: SQL appended to "where true" over `pendaftaran` p.
    explicit TfrmCariPendaftaran(const QString &extraCondition = QString(), QWidget *parent = nullptr);

    QLineEdit *edtAlamat;
    QLineEdit *edtTanggal;
    QLineEdit *edtRencana;
    QLineEdit *edtPaket;
    QLineEdit *edtBiaya;

    // The statement of the list for a condition.
    static QString ListSql(const QString &extraCondition);

private:
    void showDetail();
};
