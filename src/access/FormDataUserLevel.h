#pragma once

#include "forms/FormDataDtl.h"
#include "units/CurrentUser.h"

#include <map>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QStackedWidget;
struct MenuEntry;

// The access levels ("Data Level Akses"): a name and, per protected part
// of the program, two check boxes "Lihat + Cetak" and "Tambah, Edit,
// Hapus", on one page per area of the program.
class TfrmDataUserLevel : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataUserLevel(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    QWidget *pnlTabs;               // the page buttons
    QStackedWidget *pgcHakAkses;    // one page per area

    // The boxes of a menu index (nullptr when its row has no such box):
    // "Lihat + Cetak", and "Tambah, Edit, Hapus" or "Simpan Pengaturan".
    QCheckBox *viewBox(int menuIndex) const;
    QCheckBox *fullBox(int menuIndex) const;
    // Menu indexes that have a row, and the page buttons in order.
    std::vector<int> rowIndexes() const;
    QList<QToolButton *> pageButtons() const;
    void showPage(int page);
    // The select-all and select-none buttons of the group holding a row.
    QToolButton *selectAllButton(int menuIndex) const;
    QToolButton *selectNoneButton(int menuIndex) const;

    // The rights the ticked boxes grant (31 for a ticked add/edit/delete
    // box, 17 for a ticked view box).
    TRights rightsFromBoxes() const;
    // The administrator level or the logged-in user's own level.
    bool rowLocked() const;

protected:
    void _EditExecute() override;
    void _DeleteExecute() override;
    void updateActions() override;
    void focusFirstField() override;

private:
    struct RightRow
    {
        QCheckBox *view = nullptr;
        QCheckBox *full = nullptr;
        int group = -1;
    };
    struct Group
    {
        QToolButton *all = nullptr;
        QToolButton *none = nullptr;
        std::vector<QCheckBox *> boxes;
    };

    QWidget *buildRights();
    QWidget *buildPage(const QString &page);
    QWidget *buildGroup(const QString &title, const std::vector<const MenuEntry *> &entries, QWidget *parent);
    void addRow(const MenuEntry &entry, int groupIndex, QWidget *parent, QGridLayout *grid, int line);
    void tickGroup(int groupIndex, bool on);
    void showRowRights();
    void applyEnabling();

    std::map<int, RightRow> m_rows;
    std::vector<Group> m_groups;
    QList<QToolButton *> m_pageButtons;
};

// The opener of the level form (menu index 1, view right).
TfrmDataUserLevel *ShowDataUserLevel();
