#pragma once

#include "units/AuditTrail.h"

#include <QWidget>

class QLabel;
class TLineGrid;
template <class T>
class TLineModel;

// One row of the audit trail side by side: what it did, by whom and when,
// and each changed column with its value before and after. The document
// history ("Riwayat") and the "Audit" list show a row with it.
class TAuditChangesView : public QWidget
{
    Q_OBJECT
public:
    explicit TAuditChangesView(QWidget *parent = nullptr);

    void setRecord(const TAuditRecord &record);
    void clear();

    // The columns as shown (for the tests).
    const std::vector<TAuditFieldChange> &changes() const;
    QString headline() const;

private:
    QLabel *m_headline;
    TLineGrid *m_grid;
    TLineModel<TAuditFieldChange> *m_model;
};

// "12 Februari 2027 09:30:05 · admin · KASIR-1 · ubah · A00000012": the
// line that names an audit row.
QString AuditRecordHeadline(const TAuditRecord &record);
