/*
 * Builds the reminder panel: a header with title, status and refresh button; one tab per reminder
 * kind, each a table over its own TReminderLineModel; and a side pane with the selected line's
 * message and four action buttons. refresh asks the loader for a reading as of the server's day,
 * and the loader's done callback hands the lines to showLines, which splits them by kind into the
 * models. Tab and row changes recompute the message and the button states from currentLine. Button
 * actions run inside RunGuarded. m_models and m_grids are indexed by kind and filled by makeGrid.
 */
#include "reminders/ReminderPanelWidget.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/SheetFileDialog.h"
#include "reminders/ReminderKinds.h"
#include "reminders/ReminderLineModel.h"
#include "reminders/ReminderLoader.h"
#include "reminders/ReminderMessage.h"
#include "reminders/ReminderPrinting.h"
#include "reminders/ReminderScreens.h"
#include "reminders/Reminders.h"
#include "units/CompanySettings.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TReminderPanelWidget::TReminderPanelWidget(QWidget *parent)
    : QWidget(parent)
    , m_loader(new TReminderLoader(this))
{
    setObjectName(QStringLiteral("pnlPengingat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *head = new QHBoxLayout();
    lblJudul = new QLabel(QStringLiteral("<b>Pengingat</b>"), this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnRefresh = new QToolButton(this);
    btnRefresh->setIcon(ThemeIcon(QStringLiteral("view-refresh")));
    btnRefresh->setToolTip(QStringLiteral("Muat ulang pengingat"));
    head->addWidget(lblJudul);
    head->addWidget(lblStatus, 1);
    head->addWidget(btnRefresh);
    layout->addLayout(head);

    auto *body = new QHBoxLayout();
    pgcPengingat = new QTabWidget(this);
    pgcPengingat->setObjectName(QStringLiteral("pgcPengingat"));
    // makeGrid stores each kind's model and grid, so all tabs exist before connectActions and
    // updateButtons use them.
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        pgcPengingat->addTab(makeGrid(kind), ReminderKindCaption(kind));
    body->addWidget(pgcPengingat, 3);

    auto *side = new QVBoxLayout();
    mmoPesan = new QPlainTextEdit(this);
    mmoPesan->setObjectName(QStringLiteral("mmoPesan"));
    mmoPesan->setReadOnly(true);
    mmoPesan->setPlaceholderText(QStringLiteral("Pilih satu baris untuk melihat pesannya"));
    side->addWidget(new QLabel(QStringLiteral("Pesan untuk disalin:"), this));
    side->addWidget(mmoPesan, 1);
    auto *buttons = new QHBoxLayout();
    btnBuka = new QPushButton(Glyph(glEdit), QStringLiteral("Buka"), this);
    btnBuka->setToolTip(QStringLiteral("Buka layar untuk menyelesaikan baris ini"));
    btnSalin = new QPushButton(ThemeIcon(QStringLiteral("edit-copy")), QStringLiteral("Salin Pesan"), this);
    btnCetak = new QPushButton(Glyph(glPrint), QStringLiteral("Cetak"), this);
    btnLembarKerja = new QPushButton(ThemeIcon(QStringLiteral("x-office-spreadsheet")), QStringLiteral("Lembar Kerja"), this);
    btnLembarKerja->setToolTip(QStringLiteral("Simpan daftar halaman ini sebagai lembar kerja"));
    for (QPushButton *b : {btnBuka, btnSalin, btnCetak, btnLembarKerja}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    side->addLayout(buttons);
    body->addLayout(side, 2);
    layout->addLayout(body, 1);

    connectActions();
    // Before any lines arrive there is no current line or row, so all four buttons start disabled.
    updateButtons();
}

TReminderPanelWidget::~TReminderPanelWidget() = default;

QTableView *TReminderPanelWidget::makeGrid(int kind)
{
    // The model is parented to the panel, and the grid only displays it.
    auto *model = new TReminderLineModel(kind, this);
    auto *grid = new QTableView(pgcPengingat);
    grid->setObjectName(QStringLiteral("grd%1").arg(ReminderKindCaption(kind)));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    const QStringList captions = TReminderLineModel::captions(kind);
    // A kind's empty caption hides that column; printing and the spreadsheet skip the same
    // columns.
    for (int c = 0; c < captions.size(); ++c)
        grid->setColumnHidden(c, captions[c].isEmpty());
    // Amounts of two currencies side by side need the widest column.
    const int widths[] = {160, 140, 85, 210, 95, 85};
    // The widths apply to the first six columns of every kind, hidden or not.
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c]);
    m_models[std::size_t(kind)] = model;
    m_grids[std::size_t(kind)] = grid;
    // Moving the current row changes which message is shown and whether Buka and Salin apply.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        showMessage();
        updateButtons();
    });
    // A double-click does the same as the Buka button.
    connect(grid, &QTableView::doubleClicked, this, [this] { RunGuarded(this, [this] { openCurrent(); }); });
    return grid;
}

void TReminderPanelWidget::connectActions()
{
    connect(btnRefresh, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { refresh(); }); });
    connect(btnBuka, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { openCurrent(); }); });
    connect(btnSalin, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { copyMessage(); }); });
    connect(btnCetak, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { printCurrentKind(); }); });
    connect(btnLembarKerja, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { saveCurrentKind(); }); });
    connect(pgcPengingat, &QTabWidget::currentChanged, this, [this] {
        showMessage();
        updateButtons();
    });

    m_loader->done = [this](std::vector<TReminderLine> lines, const TReminderSettings &settings, qint64 elapsedMs) {
        // The day passed on is the one refresh stored, not one supplied by the loader.
        showLines(std::move(lines), settings, m_day);
        lblStatus->setToolTip(QStringLiteral("Dimuat dalam %1 ms").arg(elapsedMs));
        emit loaded();
    };
    // A failure keeps the lines already shown, puts the error in the status line and re-enables
    // refresh. Like done, it emits loaded.
    m_loader->failed = [this](const QString &message) {
        lblStatus->setText(QStringLiteral("Pengingat tidak bisa dimuat: %1").arg(message));
        btnRefresh->setEnabled(true);
        emit loaded();
    };
}

bool TReminderPanelWidget::loading() const
{
    return m_loader->running();
}

void TReminderPanelWidget::refresh()
{
    // Without an open connection, refresh does nothing: the status and the button stay as they
    // were.
    if (!KxDB || !KxDB->FDBCon->isOpen())
        return;
    // The reading is made as of the server's date, not the workstation's.
    m_day = KxDB->ServerTime().date();
    TReminderQuery query;
    query.tanggal = m_day;
    query.rights = CurrentUser.rights;
    lblStatus->setText(QStringLiteral("Memuat pengingat..."));
    // The button stays disabled until done or failed turns it back on.
    btnRefresh->setEnabled(false);
    // While a reading is under way, the loader queues this one and delivers only the newest
    // result.
    m_loader->start(*KxDB->FDBCon, query);
}

void TReminderPanelWidget::showLines(std::vector<TReminderLine> lines, const TReminderSettings &settings, const QDate &day)
{
    m_settings = settings;
    m_day = day;
    // Each line goes to its kind's bucket; a line whose kind is out of range is dropped.
    std::array<std::vector<TReminderLine>, ReminderKindCount> perKind;
    for (TReminderLine &line : lines)
        if (line.kind >= 0 && line.kind < ReminderKindCount)
            perKind[std::size_t(line.kind)].push_back(std::move(line));
    int total = 0;
    for (int kind = 0; kind < ReminderKindCount; ++kind) {
        const int count = int(perKind[std::size_t(kind)].size());
        total += count;
        // The model's lines are replaced as a whole, and each tab caption shows its count, such as
        // "Paspor (3)".
        m_models[std::size_t(kind)]->setLines(std::move(perKind[std::size_t(kind)]));
        const int tab = pgcPengingat->indexOf(m_grids[std::size_t(kind)]);
        pgcPengingat->setTabText(tab, QStringLiteral("%1 (%2)").arg(ReminderKindCaption(kind)).arg(count));
        // A page whose screens the user may not open is not shown at all.
        pgcPengingat->setTabVisible(tab, ReminderKindAllowed(kind, CurrentUser.rights));
    }
    lblJudul->setText(QStringLiteral("<b>Pengingat</b> per %1").arg(FormatDateID(QStringLiteral("dd MMMM yyyy"), day)));
    lblStatus->setText(total == 0 ? QStringLiteral("Tidak ada yang perlu diingatkan") : QStringLiteral("%1 baris").arg(total));
    btnRefresh->setEnabled(true);
    showMessage();
    updateButtons();
}

int TReminderPanelWidget::lineCount(int kind) const
{
    // A kind out of range counts as zero lines.
    return kind >= 0 && kind < ReminderKindCount ? m_models[std::size_t(kind)]->rowCount() : 0;
}

int TReminderPanelWidget::currentKind() const
{
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        if (pgcPengingat->currentWidget() == m_grids[std::size_t(kind)])
            return kind;
    // -1 when the current tab is none of the kind grids.
    return -1;
}

void TReminderPanelWidget::selectKind(int kind)
{
    if (kind >= 0 && kind < ReminderKindCount)
        pgcPengingat->setCurrentWidget(m_grids[std::size_t(kind)]);
}

const TReminderLine *TReminderPanelWidget::currentLine() const
{
    const int kind = currentKind();
    if (kind < 0)
        return nullptr;
    // The row of the grid's current index is passed to the model's line lookup.
    return m_models[std::size_t(kind)]->line(m_grids[std::size_t(kind)]->currentIndex().row());
}

QString TReminderPanelWidget::currentMessage() const
{
    const TReminderLine *line = currentLine();
    if (!line)
        return QString();
    // The template is the kind's own, taken from the settings that came with the lines. The
    // company name and phone come from the company settings.
    return ReminderMessage(*line, m_settings.templateOf(line->kind), {CompanySetting[cpNama], CompanySetting[cpTelp]});
}

void TReminderPanelWidget::showMessage()
{
    mmoPesan->setPlainText(currentMessage());
}

void TReminderPanelWidget::updateButtons()
{
    // Buka and Salin need a selected line; Cetak and Lembar Kerja only need the current page to
    // have rows.
    const bool line = currentLine() != nullptr;
    btnBuka->setEnabled(line);
    btnSalin->setEnabled(line);
    const int kind = currentKind();
    const bool rows = kind >= 0 && lineCount(kind) > 0;
    btnCetak->setEnabled(rows);
    btnLembarKerja->setEnabled(rows);
}

void TReminderPanelWidget::openCurrent()
{
    if (const TReminderLine *line = currentLine()) {
        // The copy keeps the line's data apart from the model, whose lines showLines replaces
        // whenever a reading arrives.
        const TReminderLine copy = *line;
        OpenReminderLine(copy);
        // What was settled drops out of the list.
        refresh();
    }
}

void TReminderPanelWidget::copyMessage()
{
    const QString message = currentMessage();
    // With no selected line, the message is empty: nothing is copied and the status is left alone.
    if (message.isEmpty())
        return;
    QApplication::clipboard()->setText(message);
    lblStatus->setText(QStringLiteral("Pesan disalin"));
}

void TReminderPanelWidget::printCurrentKind()
{
    const int kind = currentKind();
    if (kind >= 0)
        PreviewReminderList(this, kind, m_models[std::size_t(kind)]->lines(), m_day);
}

void TReminderPanelWidget::saveCurrentKind()
{
    const int kind = currentKind();
    if (kind < 0)
        return;
    // The suggested name is "Pengingat", the kind's caption and the day shown as yyyy-MM-dd.
    const QString file = AskSheetFile(this, QStringLiteral("Simpan Pengingat"),
                                      QStringLiteral("Pengingat %1 %2").arg(ReminderKindCaption(kind), m_day.toString(QStringLiteral("yyyy-MM-dd"))),
                                      true);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    const TSheetTable sheet = ReminderListSheet(kind, m_models[std::size_t(kind)]->lines(), m_day);
    // A name ending in .csv, in any letter case, is written as CSV; any other name is written as
    // xlsx.
    if (file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        WriteSheetCsv(sheet, file);
    else
        WriteSheetXlsx(sheet, file);
    ShowInfo(QStringLiteral("Daftar pengingat disimpan ke %1").arg(file));
}
