/*
 * Draws the footer under a TKxGrid, either as one label across the width or as one label per model
 * column, each placed under its header section. Header resizes, moves, geometry changes and
 * horizontal scrolling all call layoutPanels, and a model reset first fits the panel list to the
 * column count. SetFooter matches texts to columns by field name through the grid's dataset model;
 * columns it does not name get empty panels.
 */
#include "forms/GridFooter.h"

#include "forms/DataGrid.h"
#include "units/KxDataset.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

TKxFooter::TKxFooter(TKxGrid *grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_simpleLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("ftrDaftar"));
    setFixedHeight(24);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; padding: 0 4px; }"
                                 "#ftrDaftar { background: #eef1f4; border-top: 1px solid #cfd6dc; }"));
    m_simpleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView *header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &TKxFooter::layoutPanels);
    connect(header, &QHeaderView::sectionMoved, this, &TKxFooter::layoutPanels);
    connect(header, &QHeaderView::geometriesChanged, this, &TKxFooter::layoutPanels);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TKxFooter::layoutPanels);
    // A reset can change the column count, so the panel list is fitted before it is laid out.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        ensurePanels();
        layoutPanels();
    });
}

void TKxFooter::ensurePanels()
{
    const int columns = m_grid->model()->columnCount();
    // One panel is kept per logical column: with 5 columns and 3 panels, two are added; with 2
    // columns, the last one is deleted.
    while (int(m_panels.size()) < columns) {
        auto *label = new QLabel(this);
        label->setFrameShape(QFrame::NoFrame);
        m_panels.push_back(label);
    }
    while (int(m_panels.size()) > columns) {
        delete m_panels.back();
        m_panels.pop_back();
    }
}

void TKxFooter::SetFooter(const QStringList &columns, const QStringList &texts, const QList<Qt::Alignment> &alignments,
                          bool simple)
{
    if (columns.size() != texts.size() || texts.size() != alignments.size())
        return;
    ensurePanels();
    m_simple = simple;
    if (simple) {
        m_simpleLabel->setText(texts.value(0));
        m_simpleLabel->setAlignment(alignments.value(0, Qt::AlignLeft) | Qt::AlignVCenter);
    } else {
        // Every panel's text is cleared first, so a column not named in this call shows nothing
        // even when an earlier call filled it.
        for (QLabel *panel : m_panels)
            panel->clear();
        const auto *model = m_grid->datasetModel();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // A field the grid's model does not have (column -1) is skipped.
            const int column = model->columnOfField(columns[i]);
            if (column < 0)
                continue;
            QLabel *panel = m_panels[std::size_t(column)];
            panel->setText(texts[i]);
            panel->setAlignment(alignments[i] | Qt::AlignVCenter);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
        }
    }
    layoutPanels();
}

void TKxFooter::layoutPanels()
{
    // Both modes are laid out every time; visibility alone decides which one shows.
    m_simpleLabel->setVisible(m_simple);
    m_simpleLabel->setGeometry(rect());
    QHeaderView *header = m_grid->horizontalHeader();
    // sectionViewportPosition is relative to the grid's viewport and already includes the
    // horizontal scroll, so adding the viewport's left edge and the frame lines each panel up
    // under its header section.
    const int offset = m_grid->viewport()->geometry().left() + m_grid->frameWidth() - 1;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        QLabel *panel = m_panels[i];
        // A hidden column hides its panel; a section scrolled out of view gets a position outside
        // the footer and is clipped.
        panel->setVisible(!m_simple && !header->isSectionHidden(int(i)));
        const int x = header->sectionViewportPosition(int(i)) + offset;
        // One pixel is left free above and below each panel inside the 24-pixel footer.
        panel->setGeometry(x, 1, header->sectionSize(int(i)), height() - 2);
    }
}

void TKxFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanels();
}

QString TKxFooter::simpleText() const
{
    return m_simpleLabel->text();
}

QString TKxFooter::panelText(const QString &field) const
{
    const int column = m_grid->datasetModel()->columnOfField(field);
    // An unknown field, or a column that has no panel yet, gives an empty string.
    return column >= 0 && column < int(m_panels.size()) ? m_panels[std::size_t(column)]->text() : QString();
}

QStringList TKxFooter::panelTexts() const
{
    QStringList texts;
    QHeaderView *header = m_grid->horizontalHeader();
    // Visual positions are mapped to logical columns, so a moved column's text appears where the
    // user sees that column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        texts << (logical < int(m_panels.size()) ? m_panels[std::size_t(logical)]->text() : QString());
    }
    return texts;
}
