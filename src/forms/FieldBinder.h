#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class MoneyEdit;
class TKxDataset;

// Binds input widgets to the columns of a dataset: they show the current
// row (or the row being edited), write what the user changes into the
// edit buffer, are writable and cream-coloured only while the row is
// being inserted or edited, and date boxes keep the time of day of their
// column.
class TKxFieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit TKxFieldBinder(TKxDataset *dataset, QObject *parent = nullptr);

    void bindText(QLineEdit *edit, const QString &field);
    // Shows the column and is never typed into: the text of a lookup that
    // a search button beside it fills (a city's province name).
    void bindDisplay(QLineEdit *edit, const QString &field);
    void bindMemo(QPlainTextEdit *edit, const QString &field);
    void bindMoney(MoneyEdit *edit, const QString &field);
    void bindInteger(QSpinBox *edit, const QString &field);
    // Stores checkedValue / uncheckedValue.
    void bindCheck(QCheckBox *box, const QString &field, const QVariant &checkedValue = 1,
                   const QVariant &uncheckedValue = 0);
    // A fixed list: stores the item's data when it has any, else its text.
    void bindCombo(QComboBox *box, const QString &field);
    // A lookup list filled from a statement: shows displayField, stores keyField.
    void bindLookup(QComboBox *box, const QString &field, const QString &sql, const QString &keyField,
                    const QString &displayField);
    // A date box: shows the column's date (today when empty while
    // editing); a changed date keeps the column's time of day.
    void bindDate(QDateTimeEdit *edit, const QString &field);

    // Shows the values of the current row (or of the edit buffer).
    void refresh();
    // Writable (and cream) while editing; read-only otherwise.
    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    // Before a post: empty date columns take the date their box shows.
    void fillEmptyDates();
    // The widget bound to a field (for focus and messages).
    QWidget *widgetOf(const QString &field) const;
    QWidget *firstWidget() const;
    // Re-reads the lookup lists.
    void reloadLookups();

    // Cream of the fields being edited.
    static const QColor EditingColor;

private:
    struct Binding
    {
        QPointer<QWidget> widget;
        QString field;
        std::function<void()> show;
        std::function<void(bool)> setWritable;
        std::function<void()> reload;
        bool isDate = false;
    };
    void add(Binding binding);
    QVariant current(const QString &field) const;
    void write(const QString &field, const QVariant &value);
    static void paintEditable(QWidget *widget, bool editable);

    TKxDataset *m_dataset;
    std::vector<Binding> m_bindings;
    bool m_showing = false;
    bool m_editing = false;
};
