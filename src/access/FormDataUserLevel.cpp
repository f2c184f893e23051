/*
 * Builds the access-level register: each level's name plus a page of rights checkboxes for every
 * menu page, built from the menu catalogue. Boxes are recorded per menu index in m_rows, and per
 * group in m_groups for the select-all and clear buttons. showRowRights ticks the boxes from the
 * row's stored right sets whenever the row or state changes outside editing, and rightsFromBoxes
 * turns the ticks back into rights for the save service. Levels that LevelLocked reports for the
 * logged-in user cannot be edited or deleted and keep their boxes closed; rows whose menu index
 * cannot be stored are always closed.
 */
#include "access/FormDataUserLevel.h"

#include "access/LevelExtraRights.h"
#include "access/LoginService.h"
#include "access/MenuCatalogue.h"
#include "access/MenuIndex.h"
#include "access/UserLevelService.h"
#include "forms/DataGrid.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDataset.h"
#include "units/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The detail panel is fixed at this width so the rights grid has room.
constexpr int LevelDetailWidth = 630;

// Caption of the view box: view and print.
const QString ViewCaption = QStringLiteral("Lihat + Cetak");
// Caption of the full box: add, edit and delete.
const QString FullCaption = QStringLiteral("Tambah, Edit, Hapus");
// Caption used instead of the two boxes for rows marked singleBox.
const QString SettingCaption = QStringLiteral("Simpan Pengaturan");
// Tooltip for rows whose menu index cannot be stored in the level's rights.
const QString NotStorableTip = QStringLiteral(
    "Hak ini tidak dapat disimpan pada level akses: hanya level Administrator yang memilikinya");

// Buttons the detail form must not switch off while browsing.
void keepEnabled(QAbstractButton *button)
{
    button->setProperty("jelavaAlwaysEnabled", true);
}

// A flat 16-pixel icon button, used for the select-all and clear buttons of each group.
QToolButton *smallButton(QWidget *parent, int glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(Glyph(glyph));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

} // namespace

TfrmDataUserLevel::TfrmDataUserLevel(QWidget *parent)
    : TfrmDataDtl(parent)
{
    setObjectName(QStringLiteral("frmDataUserLevel"));
    setWindowTitle(QStringLiteral("Data Level Akses"));
    SetTitle(QStringLiteral("Data Level Akses"), ActionIcon(QStringLiteral("_UserLevel")));
    // The two set columns plus zero, aliased hak and baca, and the text from
    // LevelExtraRightsColumns are what showRowRights reads; the latter gets the level id qualified
    // with the table name.
    SetSQL(QStringLiteral("select *, (kewenangan+0)hak , (hanyabaca+0)baca%1\nfrom userlevel")
               .arg(LevelExtraRightsColumns(QStringLiteral("userlevel.iduserlevel"))));
    SetColumns({{QStringLiteral("nama"), QStringLiteral("Nama")}});
    SetMenuIndex(miUserLevel);
    SetAuditTable(QStringLiteral("userlevel"), QStringLiteral("iduserlevel"));
    pnlDetail->setFixedWidth(LevelDetailWidth);

    edtNama = new QLineEdit(pnlDtl);
    edtNama->setMaxLength(40);
    dtlLayout->addRow(QStringLiteral("Nama"), edtNama);
    fields->bindText(edtNama, QStringLiteral("nama"));
    auto *heading = new QLabel(QStringLiteral("Hak Akses"), pnlDtl);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    dtlLayout->addRow(heading);
    dtlLayout->addRow(buildRights());

    // The input hook replaces the rights with those built from the ticked boxes.
    SetRowService<UserLevelInput>(
        UserLevelFields(),
        [](TKxConnection &connection, const UserLevelInput &in) { return SaveUserLevel(connection, in, CurrentUser); },
        [](TKxConnection &connection, const QVariant &id) { DeleteUserLevel(connection, id.toInt(), CurrentUser); },
        [this](UserLevelInput &in, const QVariant &) { in.rights = rightsFromBoxes(); });
    // Connected after the field binder: the boxes follow the row and the
    // state the way the bound fields do.
    connect(qryDaftar, &TKxDataset::stateChanged, this, [this] {
        showRowRights();
        applyEnabling();
    });
    // While editing, a row signal keeps the user's ticks and only redoes the enabling.
    connect(qryDaftar, &TKxDataset::currentChanged, this, [this] {
        if (!qryDaftar->isEditing())
            showRowRights();
        applyEnabling();
    });
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (!qryDaftar->isEditing())
            showRowRights();
        applyEnabling();
    });
    // Run once at construction so the boxes are right before any signal arrives.
    showRowRights();
    applyEnabling();
}

// ---------------------------------------------------------------- building

QWidget *TfrmDataUserLevel::buildRights()
{
    auto *rights = new QWidget(pnlDtl);
    auto *layout = new QHBoxLayout(rights);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // Pages chosen with a column of buttons: all nine stay in sight.
    pnlTabs = new QWidget(rights);
    pnlTabs->setObjectName(QStringLiteral("pnlTabs"));
    auto *tabs = new QVBoxLayout(pnlTabs);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(2);
    pgcHakAkses = new QStackedWidget(rights);
    pgcHakAkses->setObjectName(QStringLiteral("pgcHakAkses"));
    // Exclusive, with ids equal to page positions, so idClicked hands showPage the stack index
    // directly.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // Buttons and stacked pages are added in the same order, so button i shows page i.
    const QStringList pages = MenuPages();
    for (int i = 0; i < pages.size(); ++i) {
        auto *button = new QToolButton(pnlTabs);
        button->setText(pages[i]);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedWidth(132);
        button->setMinimumHeight(26);
        // Marked so pages can be switched while browsing.
        keepEnabled(button);
        group->addButton(button, i);
        tabs->addWidget(button);
        m_pageButtons << button;
        pgcHakAkses->addWidget(buildPage(pages[i]));
    }
    tabs->addStretch();
    connect(group, &QButtonGroup::idClicked, this, &TfrmDataUserLevel::showPage);
    showPage(0);
    layout->addWidget(pnlTabs);
    layout->addWidget(pgcHakAkses, 1);
    return rights;
}

QWidget *TfrmDataUserLevel::buildPage(const QString &page)
{
    // The page's main group first, then its named groups ("Lain-lain").
    std::vector<QString> groupNames{QString()};
    std::map<QString, std::vector<const MenuEntry *>> entries;
    for (const MenuEntry &entry : MenuCatalogue()) {
        if (entry.page != page)
            continue;
        if (std::find(groupNames.begin(), groupNames.end(), entry.group) == groupNames.end())
            groupNames.push_back(entry.group);
        entries[entry.group].push_back(&entry);
    }
    auto *widget = new QWidget(pgcHakAkses);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &name : groupNames) {
        std::vector<const MenuEntry *> &rows = entries[name];
        // Skipped when the page has only named groups, so no empty main box appears.
        if (rows.empty())
            continue;
        // Reports, which only have the view box, close the group.
        std::stable_partition(rows.begin(), rows.end(), [](const MenuEntry *e) { return !e->viewOnly; });
        // The main group takes the page's name as its title.
        layout->addWidget(buildGroup(name.isEmpty() ? page : name, rows, widget));
    }
    layout->addStretch();
    return widget;
}

QWidget *TfrmDataUserLevel::buildGroup(const QString &title, const std::vector<const MenuEntry *> &entries,
                                       QWidget *parent)
{
    // The group is reached by index, not by pointer, because adding later groups can move the
    // vector's elements; the button lambdas capture this index.
    const int groupIndex = int(m_groups.size());
    m_groups.emplace_back();
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(2);

    auto *header = new QHBoxLayout;
    header->addStretch();
    m_groups[std::size_t(groupIndex)].all = smallButton(box, glSelectAll, QStringLiteral("Pilih semua"));
    m_groups[std::size_t(groupIndex)].none = smallButton(box, glSelectNone, QStringLiteral("Kosongkan semua"));
    header->addWidget(m_groups[std::size_t(groupIndex)].all);
    header->addWidget(m_groups[std::size_t(groupIndex)].none);
    layout->addLayout(header);
    connect(m_groups[std::size_t(groupIndex)].all, &QToolButton::clicked, this, [this, groupIndex] { tickGroup(groupIndex, true); });
    connect(m_groups[std::size_t(groupIndex)].none, &QToolButton::clicked, this, [this, groupIndex] { tickGroup(groupIndex, false); });

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    int line = 0;
    for (const MenuEntry *entry : entries)
        addRow(*entry, groupIndex, box, grid, line++);
    layout->addLayout(grid);
    return box;
}

void TfrmDataUserLevel::addRow(const MenuEntry &entry, int groupIndex, QWidget *parent, QGridLayout *grid, int line)
{
    Group &group = m_groups[std::size_t(groupIndex)];
    auto *label = new QLabel(QString(entry.row), parent);
    grid->addWidget(label, line, 0);
    RightRow row;
    row.group = groupIndex;
    // A singleBox row gets one full box spanning both columns; a viewOnly row gets only the view
    // box; every other row gets both.
    if (entry.singleBox) {
        row.full = new QCheckBox(SettingCaption, parent);
        grid->addWidget(row.full, line, 1, 1, 2);
    } else {
        row.view = new QCheckBox(ViewCaption, parent);
        grid->addWidget(row.view, line, 1);
        if (!entry.viewOnly) {
            row.full = new QCheckBox(FullCaption, parent);
            grid->addWidget(row.full, line, 2);
        }
    }
    for (QCheckBox *box : {row.view, row.full}) {
        if (!box)
            continue;
        // Named after the kind and the menu index: menu index 12 gives chkLihat_12 and
        // chkSemua_12.
        box->setObjectName(QStringLiteral("chk%1_%2").arg(box == row.view ? QStringLiteral("Lihat") : QStringLiteral("Semua")).arg(entry.index));
        // Listed in the group so tickGroup can reach every box of the group.
        group.boxes.push_back(box);
    }
    // Besides the tooltip and the greyed label, the marker makes applyEnabling keep these boxes
    // disabled.
    if (!MenuIndexStorable(entry.index)) {
        // The sets end at h64: this row can never be saved.
        label->setToolTip(NotStorableTip);
        label->setEnabled(false);
        for (QCheckBox *box : {row.view, row.full})
            if (box) {
                box->setToolTip(NotStorableTip);
                box->setProperty("jelavaNotStorable", true);
            }
    }
    // Recorded by menu index for showRowRights, rightsFromBoxes and the lookup helpers.
    m_rows[entry.index] = row;
}

// ---------------------------------------------------------------- access

QCheckBox *TfrmDataUserLevel::viewBox(int menuIndex) const
{
    // Null for a menu index with no row, or for a row without a view box.
    const auto it = m_rows.find(menuIndex);
    return it == m_rows.end() ? nullptr : it->second.view;
}

QCheckBox *TfrmDataUserLevel::fullBox(int menuIndex) const
{
    // Null for a menu index with no row, or for a viewOnly row.
    const auto it = m_rows.find(menuIndex);
    return it == m_rows.end() ? nullptr : it->second.full;
}

std::vector<int> TfrmDataUserLevel::rowIndexes() const
{
    std::vector<int> indexes;
    for (const auto &[index, row] : m_rows)
        indexes.push_back(index);
    return indexes;
}

QList<QToolButton *> TfrmDataUserLevel::pageButtons() const
{
    return m_pageButtons;
}

void TfrmDataUserLevel::showPage(int page)
{
    // An index outside the stack is ignored.
    if (page < 0 || page >= pgcHakAkses->count())
        return;
    pgcHakAkses->setCurrentIndex(page);
    // Checking the button keeps the button column matching the page when the page is chosen from
    // code.
    m_pageButtons[page]->setChecked(true);
}

QToolButton *TfrmDataUserLevel::selectAllButton(int menuIndex) const
{
    const auto it = m_rows.find(menuIndex);
    // The group's buttons are found through the group index stored with the row; null for an
    // unknown menu index.
    return it == m_rows.end() ? nullptr : m_groups[std::size_t(it->second.group)].all;
}

QToolButton *TfrmDataUserLevel::selectNoneButton(int menuIndex) const
{
    const auto it = m_rows.find(menuIndex);
    return it == m_rows.end() ? nullptr : m_groups[std::size_t(it->second.group)].none;
}

// ---------------------------------------------------------------- showing

void TfrmDataUserLevel::tickGroup(int groupIndex, bool on)
{
    // Only enabled boxes change, so unstorable rows stay clear and nothing changes while the boxes
    // are closed.
    for (QCheckBox *box : m_groups[std::size_t(groupIndex)].boxes)
        if (box->isEnabled())
            box->setChecked(on);
}

void TfrmDataUserLevel::showRowRights()
{
    // A new row (null sets) shows every box clear.
    TRights rights{};
    // Reads the sets while editing, so a new row's null sets count as empty, or when a current row
    // exists; otherwise every box shows clear.
    if (qryDaftar->isOpen() && (qryDaftar->isEditing() || qryDaftar->recNo() >= 0)) {
        rights = RightsFromSetTexts(qryDaftar->text(QStringLiteral("baca")), qryDaftar->text(QStringLiteral("hak")));
        AddLevelExtraRights(rights, qryDaftar->text(QStringLiteral("bacax")), qryDaftar->text(QStringLiteral("hakx")));
        // The administrator level holds every right, the extra indexes too.
        if (qryDaftar->state() != TKxDataset::Insert
            && qryDaftar->value(QStringLiteral("iduserlevel")).toInt() == AdministratorLevel)
            for (int i = FirstExtraRightIndex; i < MenuIndexCount; ++i)
                rights[std::size_t(i)] = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
    }
    for (auto &[index, row] : m_rows) {
        // The view box follows the view bit and the full box follows the insert bit alone: an
        // index holding view and edit but no insert shows the full box clear.
        const quint8 bits = rights[std::size_t(index)];
        if (row.view)
            row.view->setChecked(bits & rmView);
        if (row.full)
            row.full->setChecked(bits & rmInsert);
    }
}

bool TfrmDataUserLevel::rowLocked() const
{
    // No stored current row, including one being inserted, is never locked.
    if (!qryDaftar->isOpen() || qryDaftar->state() == TKxDataset::Insert || qryDaftar->recNo() < 0)
        return false;
    return LevelLocked(qryDaftar->value(QStringLiteral("iduserlevel")), CurrentUser);
}

void TfrmDataUserLevel::applyEnabling()
{
    // Boxes open only while editing an unlocked row; boxes marked unstorable stay closed even
    // then.
    const bool open = qryDaftar->isEditing() && !rowLocked();
    for (auto &[index, row] : m_rows)
        for (QCheckBox *box : {row.view, row.full})
            if (box)
                box->setEnabled(open && !box->property("jelavaNotStorable").toBool());
    for (Group &group : m_groups) {
        group.all->setEnabled(open);
        group.none->setEnabled(open);
    }
    // If a locked row is nevertheless being edited, its name becomes read-only too.
    if (qryDaftar->isEditing() && rowLocked())
        edtNama->setReadOnly(true);
}

void TfrmDataUserLevel::updateActions()
{
    // The base enabling runs first, then a locked row loses Edit and Delete.
    TfrmDataDtl::updateActions();
    if (rowLocked()) {
        _Edit->setEnabled(false);
        _Delete->setEnabled(false);
    }
}

void TfrmDataUserLevel::focusFirstField()
{
    edtNama->setFocus();
}

// ---------------------------------------------------------------- actions

void TfrmDataUserLevel::_EditExecute()
{
    // The administrator level and one's own level are never edited.
    if (listHasRows() && canEdit() && rowLocked())
        Abort();
    TfrmDataDtl::_EditExecute();
}

void TfrmDataUserLevel::_DeleteExecute()
{
    // A locked level is never deleted from here.
    if (listHasRows() && canDelete() && rowLocked())
        Abort();
    TfrmDataDtl::_DeleteExecute();
}

TRights TfrmDataUserLevel::rightsFromBoxes() const
{
    TRights rights{};
    for (const auto &[index, row] : m_rows) {
        // A ticked full box gives all five rights, a ticked view box alone gives view and print,
        // and neither leaves zero; for example a full tick at index 7 gives rmView | rmInsert |
        // rmEdit | rmDelete | rmPrint. The result passes through LevelBundles before it is
        // returned.
        if (row.full && row.full->isChecked())
            rights[std::size_t(index)] = rmView | rmInsert | rmEdit | rmDelete | rmPrint;
        else if (row.view && row.view->isChecked())
            rights[std::size_t(index)] = rmView | rmPrint;
    }
    return LevelBundles(rights);
}

TfrmDataUserLevel *ShowDataUserLevel()
{
    // Opened through the shared list opener under the access-level menu index.
    return ShowListForm<TfrmDataUserLevel>(miUserLevel);
}
