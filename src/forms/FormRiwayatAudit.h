#pragma once

#include "forms/FormBase.h"
#include "units/AuditTrail.h"

#include <vector>

class TAuditChangesView;
class TLineGrid;
template <class T>
class TLineModel;

// "Riwayat": the audit trail of one document, oldest first: who did what
// and when in the list above, the selected row's changed columns side by
// side (before, after) below. Read only; the list and document forms open
// it from their "Riwayat" button (TfrmData and TfrmTransaksi).
class TfrmRiwayatAudit : public TfrmBase
{
    Q_OBJECT
public:
    // title: what the document is called on screen ("Pendaftaran D00012").
    TfrmRiwayatAudit(const QString &table, const QString &key, const QString &title, QWidget *parent = nullptr);

    // Reads the document's rows again and shows the newest.
    void reload();

    const std::vector<TAuditRecord> &records() const { return m_records; }
    int currentRow() const;
    void selectRow(int row);
    TAuditChangesView *changesView() const { return m_changes; }

private:
    void showRow(int row);

    QString m_table;
    QString m_key;
    std::vector<TAuditRecord> m_records;
    TLineGrid *m_list;
    TLineModel<TAuditRecord> *m_model;
    TAuditChangesView *m_changes;
};

// Opens the history of a document modally; "Belum ada riwayat" when the
// trail has no row of it.
void ShowRiwayatAudit(QWidget *parent, const QString &table, const QString &key, const QString &title);
