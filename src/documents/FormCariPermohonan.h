#pragma once

#include "documents/TravelDocumentKind.h"
#include "forms/FormDataDtl.h"
#include "units/Decimal.h"

#include <QDateTime>
#include <QVariant>

class QDateTimeEdit;
class QLineEdit;

// The application pick dialog of a kind ("Cari Data Permohonan Paspor"):
// the applications under the caller's condition, searched by number or
// name, with the number, applicant, address and date beside the list.
class TfrmCariPermohonan : public TfrmDataDtl
{
    Q_OBJECT
public:
    TfrmCariPermohonan(const TTravelDocumentKind &kind, const QString &condition, QWidget *parent = nullptr);

    const TTravelDocumentKind &kind() const { return m_kind; }
    // The list's statement for a condition (" and p.statuspermohonan=3 ...").
    static QString Sql(const TTravelDocumentKind &kind, const QString &condition);

    QLineEdit *edtNomor;
    QLineEdit *edtNama;
    QLineEdit *edtAlamat;
    QDateTimeEdit *dtpTanggal;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const TTravelDocumentKind &m_kind;
};

class TfrmCariPermohonanPaspor : public TfrmCariPermohonan
{
    Q_OBJECT
public:
    explicit TfrmCariPermohonanPaspor(const QString &condition = QString(), QWidget *parent = nullptr);
};

class TfrmCariPermohonanVisa : public TfrmCariPermohonan
{
    Q_OBJECT
public:
    explicit TfrmCariPermohonanVisa(const QString &condition = QString(), QWidget *parent = nullptr);
};

class TfrmCariPermohonanAsuransi : public TfrmCariPermohonan
{
    Q_OBJECT
public:
    explicit TfrmCariPermohonanAsuransi(const QString &condition = QString(), QWidget *parent = nullptr);
};

// The picked application; id is null when nothing was picked.
struct TCariPermohonan
{
    QVariant id;                // idpermohonan<K>
    QVariant idPendaftaran;     // null when none
    int idPeserta = 0;
    QDateTime tanggal;
    QString nomor;
    QString namaPeserta;
    Decimal dp;
    Decimal biaya;
};
using TCariPermohonanPaspor = TCariPermohonan;
using TCariPermohonanVisa = TCariPermohonan;
using TCariPermohonanAsuransi = TCariPermohonan;

// Shows the kind's pick dialog over the applications that meet the extra
// condition, the search text in its box; true when one was picked.
bool CariPermohonan(const TTravelDocumentKind &kind, const QString &condition, const QString &searchText,
                    TCariPermohonan &result);
bool CariPermohonanPaspor(const QString &condition, const QString &searchText, TCariPermohonanPaspor &result);
bool CariPermohonanVisa(const QString &condition, const QString &searchText, TCariPermohonanVisa &result);
bool CariPermohonanAsuransi(const QString &condition, const QString &searchText, TCariPermohonanAsuransi &result);
