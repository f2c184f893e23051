#pragma once

#include <QString>
#include <vector>

// When a main-window action may be used.
enum class RibbonRule { Always, LoggedIn, LoggedOut, View, Insert };

// One action of the main window: its caption, hint, shortcut, icon and
// the rule that enables it; the screen it opens is registered under its
// name by the subsystem that builds it.
struct RibbonAction
{
    QString name;        // "_Karyawan"
    QString caption;     // "Karyawan" ("&&" shows a single "&")
    QString iconName;    // icon of the theme
    RibbonRule rule;
    int menuIndex;       // for View and Insert
    QString shortcut;
    QString hint;
};

struct RibbonButton
{
    QString page;
    QString group;
    QString action;      // name of a RibbonAction
};

const std::vector<RibbonAction> &RibbonActions();
const RibbonAction *FindRibbonAction(const QString &name);
// The buttons in order: pages, their groups and the groups' buttons.
const std::vector<RibbonButton> &RibbonButtons();
QStringList RibbonPages();
