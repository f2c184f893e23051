/*
 * Keeps a list of bindings in step with one dataset. Each binding holds a widget and a field name,
 * plus closures to show the value, switch writability and, for lookups, reload the items. Dataset
 * signals drive the widgets: row moves and resets call refresh, a state change switches
 * writability and then refreshes, and a single field change re-shows that field's unfocused
 * widgets. Widget signals go the other way through write. m_showing is raised around every
 * programmatic show and every write, so neither the widgets' change signals nor the dataset's
 * fieldChanged echo sends a value back.
 */
#include "forms/FieldBinder.h"

#include "forms/FormRoutines.h"

#include "forms/MoneyEdit.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

const QColor TKxFieldBinder::EditingColor(255, 251, 240);

TKxFieldBinder::TKxFieldBinder(TKxDataset *dataset, QObject *parent)
    : QObject(parent)
    , m_dataset(dataset)
{
    connect(dataset, &TKxDataset::currentChanged, this, &TKxFieldBinder::refresh);
    connect(dataset, &TKxDataset::dataReset, this, &TKxFieldBinder::refresh);
    // Writability changes first, then the values are shown again for the new state.
    connect(dataset, &TKxDataset::stateChanged, this, [this] {
        setEditing(m_dataset->isEditing());
        refresh();
    });
    connect(dataset, &TKxDataset::fieldChanged, this, [this](int column) {
        // m_showing set means the change came from write or fillEmptyDates here, so the widget
        // already holds the value.
        if (m_showing || column < 0 || column >= m_dataset->fieldCount())
            return;
        // A value set by code (a default of a new row) shows at once.
        const QString name = m_dataset->field(column).name;
        for (Binding &b : m_bindings)
            if (b.widget && b.field.compare(name, Qt::CaseInsensitive) == 0 && !b.widget->hasFocus()) {
                m_showing = true;
                b.show();
                m_showing = false;
            }
    });
}

// An invalid QVariant is returned when the dataset is closed, the field is unknown, or there is no
// current row and nothing is being edited. The widgets then show empty text, zero or an unchecked
// box.
QVariant TKxFieldBinder::current(const QString &field) const
{
    if (!m_dataset->isOpen() || m_dataset->fieldIndex(field) < 0)
        return QVariant();
    if (!m_dataset->isEditing() && m_dataset->recNo() < 0)
        return QVariant();
    return m_dataset->value(field);
}

void TKxFieldBinder::write(const QString &field, const QVariant &value)
{
    // Ignored while a show is running, since the widget signal then came from this binder. Also
    // ignored outside editing, so nothing reaches the dataset in browse state.
    if (m_showing || !m_dataset->isEditing())
        return;
    m_showing = true;
    m_dataset->setValue(field, value);
    m_showing = false;
}

void TKxFieldBinder::add(Binding binding)
{
    // A service's refusal naming this column focuses this widget.
    if (binding.widget && binding.widget->property("jelavaField").toString().isEmpty())
        SetFieldWidget(binding.widget, binding.field);
    m_bindings.push_back(std::move(binding));
    // The first show runs under m_showing so the change signals it raises are not written back.
    // The new widget also takes the stored editing state.
    m_showing = true;
    m_bindings.back().show();
    m_bindings.back().setWritable(m_editing);
    m_showing = false;
}

// A disabled widget being made editable is left as it is. Going read-only always restores the
// application's base colour.
void TKxFieldBinder::paintEditable(QWidget *widget, bool editable)
{
    // Only enabled boxes change colour.
    if (!widget->isEnabled() && editable)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, editable ? EditingColor : QApplication::palette().color(QPalette::Base));
    widget->setPalette(palette);
}

void TKxFieldBinder::bindText(QLineEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.show = [this, edit, field] {
        const QVariant v = current(field);
        // A Decimal is shown through its own toString, without the grouping pattern that
        // bindDisplay uses.
        edit->setText(v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString());
    };
    b.setWritable = [edit](bool on) {
        edit->setReadOnly(!on);
        paintEditable(edit, on);
    };
    // textEdited fires only for user typing, not for setText in show.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { write(field, text); });
    add(std::move(b));
}

void TKxFieldBinder::bindDisplay(QLineEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.show = [this, edit, field] {
        // A money or quantity column arrives as a Decimal, which QVariant
        // cannot turn into text by itself.
        const QVariant v = current(field);
        edit->setText(v.userType() == qMetaTypeId<Decimal>() ? FormatWithPattern(QStringLiteral("#,##0.####"), v.value<Decimal>())
                                                             : v.toString());
    };
    // The box stays read-only and uncoloured whatever the editing state.
    b.setWritable = [edit](bool) { edit->setReadOnly(true); };
    add(std::move(b));
}

void TKxFieldBinder::bindMemo(QPlainTextEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.show = [this, edit, field] { edit->setPlainText(current(field).toString()); };
    b.setWritable = [edit](bool on) {
        edit->setReadOnly(!on);
        paintEditable(edit, on);
    };
    // textChanged also fires from setPlainText in show. The m_showing check in write stops that
    // echo.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { write(field, edit->toPlainText()); });
    add(std::move(b));
}

void TKxFieldBinder::bindMoney(MoneyEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.show = [this, edit, field] {
        const QVariant v = current(field);
        // A non-Decimal value is converted through its text.
        edit->setValue(v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>() : Decimal::fromText(v.toString()));
    };
    b.setWritable = [edit](bool on) {
        edit->setReadOnly(!on);
        paintEditable(edit, on);
    };
    connect(edit, &MoneyEdit::valueChanged, this, [this, field](const Decimal &value) {
        write(field, QVariant::fromValue(value));
    });
    add(std::move(b));
}

void TKxFieldBinder::bindInteger(QSpinBox *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.show = [this, edit, field] { edit->setValue(current(field).toInt()); };
    b.setWritable = [edit](bool on) {
        edit->setReadOnly(!on);
        // The spin arrows are hidden while the box is read-only.
        edit->setButtonSymbols(on ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        paintEditable(edit, on);
    };
    connect(edit, &QSpinBox::valueChanged, this, [this, field](int value) { write(field, value); });
    add(std::move(b));
}

void TKxFieldBinder::bindCheck(QCheckBox *box, const QString &field, const QVariant &checkedValue,
                               const QVariant &uncheckedValue)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.show = [this, box, field, checkedValue] {
        const QVariant v = current(field);
        // Values are compared as strings, so 1 and "1" both check the box. A null value always
        // leaves it unchecked.
        box->setChecked(!v.isNull() && v.toString() == checkedValue.toString());
    };
    b.setWritable = [box](bool on) { box->setEnabled(on); };
    connect(box, &QCheckBox::toggled, this, [this, field, checkedValue, uncheckedValue](bool on) {
        write(field, on ? checkedValue : uncheckedValue);
    });
    add(std::move(b));
}

void TKxFieldBinder::bindCombo(QComboBox *box, const QString &field)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.show = [this, box, field] {
        const QString v = current(field).toString();
        // A match on item data is tried first, then a case-insensitive match on item text. When
        // neither matches, index -1 clears the selection.
        int index = box->findData(v);
        if (index < 0)
            index = box->findText(v, Qt::MatchFixedString);
        box->setCurrentIndex(index);
    };
    b.setWritable = [box](bool on) {
        box->setEnabled(on);
        paintEditable(box, on);
    };
    // activated fires only on a user's choice, never on setCurrentIndex in show.
    connect(box, &QComboBox::activated, this, [this, box, field](int index) {
        const QVariant data = box->itemData(index);
        write(field, data.isValid() ? data : QVariant(box->itemText(index)));
    });
    add(std::move(b));
}

void TKxFieldBinder::bindLookup(QComboBox *box, const QString &field, const QString &sql, const QString &keyField,
                                const QString &displayField)
{
    Binding b;
    b.widget = box;
    b.field = field;
    // The list is cleared first and stays empty with no open connection. Each result row becomes
    // an item showing displayField with keyField as its data.
    b.reload = [box, sql, keyField, displayField] {
        box->clear();
        if (!KxDB || !KxDB->FDBCon->isOpen())
            return;
        auto ds = KxDB->OpenReadOnlyQuery(sql);
        const int key = ds->requireField(keyField);
        const int shown = ds->requireField(displayField);
        for (int r = 0; r < ds->recordCount(); ++r)
            box->addItem(ds->textAt(r, shown), ds->valueAt(r, key));
    };
    b.show = [this, box, field] {
        const QVariant v = current(field);
        // Items are matched on the string form of the key. A null value or no match clears the
        // selection.
        for (int i = 0; i < box->count(); ++i)
            if (!v.isNull() && box->itemData(i).toString() == v.toString()) {
                box->setCurrentIndex(i);
                return;
            }
        box->setCurrentIndex(-1);
    };
    b.setWritable = [box](bool on) {
        box->setEnabled(on);
        paintEditable(box, on);
    };
    connect(box, &QComboBox::activated, this, [this, box, field](int index) { write(field, box->itemData(index)); });
    // The items are loaded before add, so the first show can find the stored key.
    b.reload();
    add(std::move(b));
}

void TKxFieldBinder::bindDate(QDateTimeEdit *edit, const QString &field)
{
    Binding b;
    b.widget = edit;
    b.field = field;
    b.isDate = true;
    // An empty or short display format becomes the long form. Any other format set by the form is
    // kept.
    if (edit->displayFormat().isEmpty() || edit->displayFormat() == QLatin1String("d/M/yy"))
        edit->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    edit->setCalendarPopup(true);
    b.show = [this, edit, field] {
        const QVariant v = current(field);
        // A QDate column is read as midnight. An empty or invalid value shows the server's current
        // time instead.
        QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        if (!dt.isValid())
            dt = KxDB ? KxDB->ServerTime() : QDateTime::currentDateTime();
        edit->setDateTime(dt);
    };
    b.setWritable = [edit](bool on) {
        edit->setReadOnly(!on);
        edit->setButtonSymbols(on ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        paintEditable(edit, on);
    };
    connect(edit, &QDateTimeEdit::dateChanged, this, [this, field](const QDate &date) {
        if (m_showing || !m_dataset->isEditing())
            return;
        // The date from the box, the time of day the column had.
        const QVariant old = m_dataset->value(field);
        // Example: a column holding some date at 14:30, changed to another date in the box, stores
        // the new date at 14:30. A QDate or empty column gets midnight.
        const QTime time = old.typeId() == QMetaType::QDateTime ? old.toDateTime().time() : QTime(0, 0);
        write(field, QDateTime(date, time));
    });
    add(std::move(b));
}

void TKxFieldBinder::refresh()
{
    m_showing = true;
    // Bindings whose widget has been deleted are skipped, since the QPointer is then null.
    for (Binding &b : m_bindings)
        if (b.widget)
            b.show();
    m_showing = false;
}

void TKxFieldBinder::setEditing(bool editing)
{
    // The state is stored so that bindings added later start in it.
    m_editing = editing;
    for (Binding &b : m_bindings)
        if (b.widget)
            b.setWritable(editing);
}

void TKxFieldBinder::fillEmptyDates()
{
    if (!m_dataset->isEditing())
        return;
    for (Binding &b : m_bindings) {
        // Only date bindings whose column is still null are filled. Each takes the date its box
        // shows, at midnight.
        if (!b.isDate || !b.widget || !m_dataset->isNull(b.field))
            continue;
        auto *edit = static_cast<QDateTimeEdit *>(b.widget.data());
        m_showing = true;
        m_dataset->setValue(b.field, QDateTime(edit->date(), QTime(0, 0)));
        m_showing = false;
    }
}

// Returns the first binding for the field, matched case-insensitively. The result is null if that
// widget has been deleted.
QWidget *TKxFieldBinder::widgetOf(const QString &field) const
{
    for (const Binding &b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

// The first visible, enabled bound widget is preferred. Otherwise the first binding's widget is
// returned even when hidden, and null when nothing is bound.
QWidget *TKxFieldBinder::firstWidget() const
{
    for (const Binding &b : m_bindings)
        if (b.widget && b.widget->isVisible() && b.widget->isEnabled())
            return b.widget;
    return m_bindings.empty() ? nullptr : m_bindings.front().widget.data();
}

void TKxFieldBinder::reloadLookups()
{
    for (Binding &b : m_bindings)
        if (b.reload && b.widget)
            b.reload();
    // refresh runs after reloading so each selection is matched again against the new items.
    refresh();
}
