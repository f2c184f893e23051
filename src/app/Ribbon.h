#pragma once

#include <QHash>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The main window's ribbon: a row of page tabs (with a corner for extra
// buttons at its right end) over the current page's groups of large
// buttons, each group captioned at its foot.
class TRibbon : public QWidget
{
    Q_OBJECT
public:
    explicit TRibbon(QWidget *parent = nullptr);

    // Adds the button of an action to a group of a page (created on first use).
    QToolButton *addButton(const QString &page, const QString &group, QAction *action);
    // A widget at the right end of the tab row (kept there when resized).
    void addCornerWidget(QWidget *widget);
    int pageCount() const;
    QString pageTitle(int index) const;
    void setCurrentPage(int index);
    int currentPage() const;
    QList<QToolButton *> buttonsOfPage(int index) const;
    QStringList groupsOfPage(int index) const;

private:
    struct Page
    {
        QWidget *widget;
        QHBoxLayout *layout;
        QHash<QString, QHBoxLayout *> groups;
        QStringList groupOrder;
    };
    Page &page(const QString &title);
    QHBoxLayout *group(Page &page, const QString &title);

    QTabBar *m_tabs;
    QHBoxLayout *m_corner;
    QStackedWidget *m_stack;
    QList<QString> m_titles;
    QList<Page> m_pages;
};
