#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The protected parts of the program, numbered 0 to 71: the rights of a
// level are kept per number. The main window tests them for its actions
// and the level form shows a row of check boxes for each entry that has
// a page.
struct MenuEntry
{
    int index;
    QString page;        // page of the level form; empty: only the administrator has it
    QString row;         // row caption in the level form
    QString group;       // group within the page ("Lain-lain"), empty for the page's main group
    bool viewOnly;       // only "Lihat + Cetak" (reports)
    bool singleBox;      // one box "Simpan Pengaturan" (program settings)
    QString usedBy;      // what the number protects
};

const std::vector<MenuEntry> &MenuCatalogue();
const MenuEntry *FindMenuEntry(int index);
// Pages of the level form in their order.
QStringList MenuPages();
// Entries whose rights a level can store: indexes 0 to 63 in its two sets,
// the later ones in `userlevelhak`.
bool MenuIndexStorable(int index);
