/*
 * Builds the ribbon as a tab bar over a stacked widget whose pages are created on demand.
 * addButton asks page() for the page by title, then group() for the captioned button row inside
 * it, and then adds a tool button driven by the action. The tab bar and the stack stay in step
 * because page() adds the page widget and its tab together, so a tab's index is its page's stack
 * index. m_titles and m_pages are parallel lists with the same indices, and each Page keeps its
 * groups both by title and in the order they were created.
 */
#include "app/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Long captions go over two lines so that the buttons stay narrow.
QString wrapCaption(QString caption)
{
    // Captions of twelve characters or fewer, and captions without a space, stay on one line
    // unchanged.
    if (caption.size() <= 12 || !caption.contains(QLatin1Char(' ')))
        return caption;
    // The loop picks the space nearest the middle; the test is strict, so on equal distances the
    // first space found wins. Example: "Setting Database Akuntansi" has 26 characters, so middle
    // is 13; its spaces are at 7 and 16, and 16 is nearer, giving "Setting Database" over
    // "Akuntansi".
    const int middle = int(caption.size() / 2);
    int best = -1;
    for (int i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    // best is at least 0 here, because the check above returned early when there was no space.
    caption[best] = QLatin1Char('\n');
    return caption;
}

const char *RibbonStyle = R"(
TRibbon { background: #f5f7f9; }
QTabBar#ribbonTabs { background: transparent; }
QTabBar#ribbonTabs::tab { padding: 6px 16px; margin-right: 1px; border: none; color: #e8f4f8;
    background: transparent; font-weight: bold; }
QTabBar#ribbonTabs::tab:selected { background: #f5f7f9; color: #1f6f8b; border-top-left-radius: 4px;
    border-top-right-radius: 4px; }
QTabBar#ribbonTabs::tab:hover:!selected { background: rgba(255,255,255,0.18); }
QWidget#ribbonTabRow { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f6f8b, stop:1 #2f88a7); }
QToolButton.ribbonButton { border: 1px solid transparent; border-radius: 4px; padding: 3px 2px; color: #1d2b33; }
QToolButton.ribbonButton:hover { background: #dcecf3; border-color: #a9cfdf; }
QToolButton.ribbonButton:pressed { background: #c5e0eb; }
QToolButton.ribbonButton:disabled { color: #9aa5ab; }
QLabel.ribbonGroupCaption { color: #5b6b74; font-size: 8pt; }
QFrame.ribbonSeparator { color: #d3dae0; }
QWidget#ribbonPages { border-bottom: 1px solid #c9d3da; }
)";

} // namespace

TRibbon::TRibbon(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass paints the style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // Selectors such as QToolButton.ribbonButton match the "class" property that is set on the
    // buttons, captions and separators below.
    setStyleSheet(QString::fromLatin1(RibbonStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("ribbonTabRow"));
    tabRow->setAttribute(Qt::WA_StyledBackground);
    auto *tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(6, 4, 6, 0);
    m_tabs = new QTabBar(tabRow);
    m_tabs->setObjectName(QStringLiteral("ribbonTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    tabLayout->addWidget(m_tabs);
    // The stretch pushes the corner layout to the right end of the tab row.
    tabLayout->addStretch();
    m_corner = new QHBoxLayout();
    m_corner->setContentsMargins(0, 0, 0, 2);
    tabLayout->addLayout(m_corner);
    outer->addWidget(tabRow);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("ribbonPages"));
    // With a fixed height the ribbon keeps one height whichever page is shown.
    m_stack->setFixedHeight(96);
    outer->addWidget(m_stack);
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
}

TRibbon::Page &TRibbon::page(const QString &title)
{
    // Titles are matched exactly, case included. The returned reference points into m_pages, so it
    // must not be kept across the creation of another page, because append may move the elements.
    const qsizetype index = m_titles.indexOf(title);
    if (index >= 0)
        return m_pages[index];
    auto *widget = new QWidget(m_stack);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(6, 4, 6, 2);
    layout->setSpacing(4);
    // A new page holds only a stretch, and group() inserts before it, so the groups pack to the
    // left.
    layout->addStretch();
    m_stack->addWidget(widget);
    // addTab returns the new tab's index, which equals the stack index just given to widget.
    const int tab = m_tabs->addTab(title);
    // Alt+1, Alt+2 ... open the pages from the keyboard (digits, so that no
    // page takes the Alt+letter of a form's button: &Tambah, &Ubah ...).
    if (tab < 9) {
        // Tab 0 gets Alt+1 and tab 8 gets Alt+9; a tenth page or later gets neither a shortcut nor
        // the tooltip.
        auto *key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + tab)), this);
        connect(key, &QShortcut::activated, this, [this, tab] { m_tabs->setCurrentIndex(tab); });
        m_tabs->setTabToolTip(tab, QStringLiteral("%1 (Alt+%2)").arg(title).arg(tab + 1));
    }
    m_titles << title;
    m_pages.append(Page{widget, layout, {}, {}});
    return m_pages.last();
}

QHBoxLayout *TRibbon::group(Page &p, const QString &title)
{
    // A group title already used on this page returns the existing row, so repeated addButton
    // calls fill one group.
    if (auto it = p.groups.constFind(title); it != p.groups.constEnd())
        return *it;
    auto *box = new QWidget(p.widget);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(2, 0, 2, 0);
    v->setSpacing(0);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(2);
    // Stretch 1 gives the button row all the spare height and leaves the caption at its natural
    // height at the foot.
    v->addLayout(buttons, 1);
    auto *caption = new QLabel(QString(title).replace(QLatin1String("&&"), QLatin1String("&")), box);
    caption->setProperty("class", QStringLiteral("ribbonGroupCaption"));
    caption->setAlignment(Qt::AlignCenter);
    v->addWidget(caption);
    // Groups stand before the closing stretch, separated by thin lines.
    const int insertAt = p.layout->count() - 1;
    if (!p.groupOrder.isEmpty()) {
        auto *line = new QFrame(p.widget);
        line->setFrameShape(QFrame::VLine);
        line->setProperty("class", QStringLiteral("ribbonSeparator"));
        p.layout->insertWidget(insertAt, line);
    }
    // count() is read again because the separator has moved the stretch one place on.
    p.layout->insertWidget(p.layout->count() - 1, box);
    p.groups.insert(title, buttons);
    p.groupOrder << title;
    return buttons;
}

QToolButton *TRibbon::addButton(const QString &pageTitle, const QString &groupTitle, QAction *action)
{
    Page &p = page(pageTitle);
    QHBoxLayout *layout = group(p, groupTitle);
    auto *button = new QToolButton(p.widget);
    button->setProperty("class", QStringLiteral("ribbonButton"));
    // The default action supplies the button's enabled state, icon, tooltip and triggering; the
    // text is then replaced with the wrapped caption.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    // Narrow enough that the fullest page (Mitra, twenty buttons) fits a
    // 1366 pixel wide screen with every caption whole.
    button->setMinimumWidth(56);
    button->setMaximumWidth(118);
    // Expanding vertically lets the button fill the height of the group row.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setText(wrapCaption(action->text()));
    // The action's own text (with "&&") must not overwrite the wrapped one.
    connect(action, &QAction::changed, button, [button, action] { button->setText(wrapCaption(action->text())); });
    layout->addWidget(button);
    return button;
}

void TRibbon::addCornerWidget(QWidget *widget)
{
    // The corner layout comes after the tab row's stretch, so its widgets sit at the right end.
    m_corner->addWidget(widget);
}

int TRibbon::pageCount() const
{
    return int(m_titles.size());
}

QString TRibbon::pageTitle(int index) const
{
    // value() returns an empty string for an index out of range.
    return m_titles.value(index);
}

void TRibbon::setCurrentPage(int index)
{
    m_tabs->setCurrentIndex(index);
}

int TRibbon::currentPage() const
{
    // This is -1 while the tab bar has no tabs.
    return m_tabs->currentIndex();
}

QList<QToolButton *> TRibbon::buttonsOfPage(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return {};
    // findChildren searches recursively, so it also finds buttons held inside the page's group
    // boxes.
    return m_pages[index].widget->findChildren<QToolButton *>();
}

QStringList TRibbon::groupsOfPage(int index) const
{
    // The list holds the group titles in the order group() created them, and is empty for an index
    // out of range.
    return index >= 0 && index < m_pages.size() ? m_pages[index].groupOrder : QStringList();
}
