#pragma once

#include "forms/FieldBinder.h"
#include "forms/FormData.h"
#include "forms/FormRoutines.h"
#include "units/FieldDescriptor.h"
#include "units/KxDataset.h"

#include <QFormLayout>
#include <QFrame>
#include <QToolButton>

class TKxConnection;

// The master-data form: the list with an editing panel at its right, in
// which the current row is edited in place and saved with the post
// button (or Ctrl+S).
//
// A row is written one of two ways. A plain reference table (banks,
// occupations) lets the list's dataset write the row back by its key. A
// row with rules of its own is saved by its service: SetRowService reads
// the service's input struct from the row through the struct's field
// descriptor, the service validates, checks the user's right and writes
// in one transaction, and its refusal (EValidation naming a column) puts
// the focus on that column's editor. The row keeps its edit state and the
// input on a refusal.
class TfrmDataDtl : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataDtl(QWidget *parent = nullptr);

    QFrame *pnlDetail;
    QWidget *pnlDtl;           // the edit fields, placed by the descendant
    QFormLayout *dtlLayout;    // a ready form layout in pnlDtl
    QWidget *pnlPostCancel;
    QToolButton *btnPost;
    QToolButton *btnCancel;
    QAction *_Save;
    TKxFieldBinder *fields;    // binds the detail widgets to the list query

    // Whether the detail panel shows while browsing (true by default).
    void setDetailVisibleWhileBrowsing(bool visible);
    // Posts the row being edited (what btnPost does).
    bool postRow();
    void cancelRow();

    // Saves and deletes the list's rows through their service:
    //  - save receives the input read from the row (the descriptor's key
    //    member holds the row's stored key, null for a new row) and returns
    //    the row's key, which the row takes (a new id);
    //  - remove receives the stored key of the row being deleted;
    //  - complete, when given, adds what the row does not hold (the lines
    //    of a grid, a photo) and receives the stored key too.
    // The row's key column is the descriptor's key (ffKey), or its natural
    // key (ffNaturalKey, a code the user types).
    template <class T>
    void SetRowService(const TFieldSet<T> &fieldSet, std::function<QVariant(TKxConnection &, const T &)> save,
                       std::function<void(TKxConnection &, const QVariant &)> remove,
                       std::function<void(T &, const QVariant &storedKey)> complete = {});

    // A new row starts with the values of a new input struct (its member
    // initialisers are the service's defaults: religion, nationality...):
    // every column of the row that the descriptor names takes the struct's
    // value, except empty texts, null ids and invalid dates.
    template <class T>
    void SetNewRowDefaults(const TFieldSet<T> &fieldSet, std::function<T()> defaults = [] { return T{}; });

protected:
    void _InsertExecute() override;
    void _EditExecute() override;
    void stateChanged() override;
    void updateActions() override;
    bool listEditable() const override { return true; }
    // Focus on entering insert or edit; default: the first bound field.
    virtual void focusFirstField();
    // Runs after a successful post (the list is refreshed after it).
    virtual void afterPost();

private:
    bool m_detailDesignVisible = true;
};

template <class T>
void TfrmDataDtl::SetRowService(const TFieldSet<T> &fieldSet, std::function<QVariant(TKxConnection &, const T &)> save,
                                std::function<void(TKxConnection &, const QVariant &)> remove,
                                std::function<void(T &, const QVariant &)> complete)
{
    const TFieldSet<T> *set = &fieldSet;
    qryDaftar->PostHandler = [set, save, remove, complete](TKxDataset::PostContext &context) {
        TKxDataset &row = context.dataset;
        const TField<T> *key = set->key() ? set->key() : set->naturalKey();
        if (!key)
            throw EProgramError(QStringLiteral("Tabel %1 tidak punya kolom kunci").arg(set->table));
        const std::size_t keyIndex = std::size_t(row.requireField(key->column));
        const QVariant storedKey =
            context.kind == TKxDataset::PostKind::Insert ? QVariant() : context.oldValues[keyIndex];
        if (context.kind == TKxDataset::PostKind::Delete) {
            remove(*row.connection(), storedKey);
            return;
        }
        T input;
        ReadFields(input, *set, [&](const QString &column) { return row.hasField(column); },
                   [&](const QString &column) { return context.newValues[std::size_t(row.fieldIndex(column))]; });
        if (key->has(ffKey))
            SetFieldValue(input, *key, storedKey);
        if (complete)
            complete(input, storedKey);
        context.newValues[keyIndex] = save(*row.connection(), input);
    };
}

template <class T>
void TfrmDataDtl::SetNewRowDefaults(const TFieldSet<T> &fieldSet, std::function<T()> defaults)
{
    const TFieldSet<T> *set = &fieldSet;
    qryDaftar->OnNewRecord.push_back([set, defaults](TKxDataset &row) {
        const T values = defaults();
        for (const TField<T> &field : set->fields) {
            if (field.has(ffKey) || field.has(ffOption) || !row.hasField(field.column))
                continue;
            const QVariant value = FieldValue(values, field);
            const bool empty = value.isNull() || !value.isValid()
                || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
            if (!empty)
                row.setValue(field.column, value);
        }
    });
}
