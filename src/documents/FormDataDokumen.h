#pragma once

#include "documents/TravelDocumentKind.h"
#include "forms/FormDataTrans.h"
#include "forms/SearchField.h"
#include "units/Decimal.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class TAllOrOneFilter;

// What the application list and the processing list of a kind share: the
// period read as a range of the date column (so the date index serves
// it), the employee filter ("Semua Karyawan" or one employee, applied to
// the rows read), option buttons for the kind's own actions, flag columns
// drawn as check boxes, and printing that reports a failure as such.
class TfrmDataDokumen : public TfrmDataTrans
{
    Q_OBJECT
public:
    TfrmDataDokumen(const TTravelDocumentKind &kind, const QString &dateColumn, QWidget *parent = nullptr);

    const TTravelDocumentKind &kind() const { return m_kind; }

    TAllOrOneFilter *semuaKaryawan;
    QCheckBox *chkSemuaKaryawan;
    TSearchField karyawan;

    // " and u.tanggal >= 'd1 00:00:00' and u.tanggal < 'd2+1 00:00:00'"
    QString periodCondition() const;
    // The list's statement for the period, by date (and key): sorting by
    // another column keeps the date as the second key.
    QString listStatement() const;
    // Filters the rows by one employee (null: every employee).
    void setKaryawanFilter(const QVariant &idKaryawan, const QString &nama);

    // The current row's values (null/0 without a row).
    QVariant currentId() const;
    qint64 currentInteger(const QString &column) const;
    Decimal currentDecimal(const QString &column) const;

protected:
    QGroupBox *addOptionGroup(const QString &title);
    // Draws the named columns as check boxes.
    void checkColumns(const QStringList &columns);
    // Prints a document; a failure shows "Tidak bisa mencetak nota" with
    // its reason and ends the action.
    void printDocument(int kind, const QVariant &key, int mode);
    // The sums of the rows shown (what the footers total).
    Decimal sumOf(const QString &column) const;
    void _FilterExecute() override;
    void showEvent(QShowEvent *event) override;
    // Puts the option panel's buttons and dates in a scrolled part; the
    // descendant calls it once its own buttons are made.
    void scrollOptions();

private:
    void cariKaryawan();

    const TTravelDocumentKind &m_kind;
    QString m_dateColumn;
    QScrollArea *m_optionScroll = nullptr;
};
