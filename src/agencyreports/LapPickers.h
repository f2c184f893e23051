#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// The pickers of the report forms' filter panels: each fills the picked
// record's key and the text its box shows, false when nothing was picked.
bool PickKota(QVariant &id, QString &text);        // CariKota
bool PickPaket(QVariant &id, QString &text);       // CariPaketPerjalanan
bool PickPeserta(QVariant &id, QString &text);     // CariPeserta
// The partner: the partners' own picker (CariAgen); SetMitraPicker puts
// another in its place (a test's), nullptr restores it.
bool PickMitra(QVariant &id, QString &text);
void SetMitraPicker(std::function<bool(QVariant &id, QString &text)> picker);
