#pragma once

#include <QString>
#include <functional>
#include <type_traits>

class QLineEdit;
class QToolButton;
class QWidget;

// A read-only text box with a search button at its right: the way the
// detail panels show a value picked from another list (the province of a
// city, the city of a hotel). The button works only while the row is
// being added or changed (the detail form enables it).
struct TSearchField
{
    QWidget *row = nullptr;
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
};

TSearchField MakeSearchField(QWidget *parent, const QString &editName, const QString &buttonName);

// Binds a search field to its picker, the one shape of every "choose from
// another list" field: the button opens the picker with an empty search
// text; what is typed in the box (from a letter or digit on) opens it with
// the whole typed text, a moment after the last key or at Enter;
// when something was picked, onPicked receives it. Nothing happens while
// the button is disabled (the row is not being edited). The picker may
// refuse first (EValidation, "Nama Propinsi harus diisi"): the message is
// shown and its field focused, as every guarded action does.
//
//   bindPick(propinsi, CariPropinsi, [this](const TDataPropinsi &p) { ... });
//   bindPick<TDataKota>(kota, [this](const QString &, TDataKota &r) {
//       return CariKota(provinceKeyword(), r); }, [this](const TDataKota &k) { ... });
void bindPickAction(const TSearchField &field, std::function<void(const QString &searchText)> pick);

template <class R, class Picker>
void bindPick(const TSearchField &field, Picker picker, std::type_identity_t<std::function<void(const R &)>> onPicked)
{
    bindPickAction(field, [picker = std::move(picker), onPicked = std::move(onPicked)](const QString &text) {
        R picked;
        if (picker(text, picked))
            onPicked(picked);
    });
}

// The same for a "Cari" routine named directly: bindPick(field, CariBank, ...).
template <class R>
void bindPick(const TSearchField &field, bool (*picker)(const QString &, R &),
              std::type_identity_t<std::function<void(const R &)>> onPicked)
{
    bindPick<R, bool (*)(const QString &, R &)>(field, picker, std::move(onPicked));
}
