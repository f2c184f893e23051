/*
 * Shows one audit record as a bold headline over a read-only grid of column, value before and
 * value after. setRecord fills both parts, the headline from AuditRecordHeadline and the rows from
 * AuditFieldChanges. clear empties both. changes() and headline() read back what is on screen.
 */
#include "forms/AuditChangesView.h"

#include "forms/LineGrid.h"
#include "forms/LineModel.h"
#include "units/Formats.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TAuditChangesView::TAuditChangesView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("lblAuditBaris"));
    m_headline->setWordWrap(true);
    m_headline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    // Room for two lines: a wrapped label in a narrow panel is otherwise
    // given the height of one and cut.
    m_headline->setMinimumHeight(QFontMetrics(bold).lineSpacing() * 2 + 2);
    layout->addWidget(m_headline);

    // Each entry turns a change into one cell's value. The order of the entries fixes the column
    // order, which the stretch modes below refer to by index 1 and 2.
    m_model = new TLineModel<TAuditFieldChange>(
        {
            {QStringLiteral("Kolom"), [](const TAuditFieldChange &c) { return QVariant(c.column); }},
            {QStringLiteral("Sebelum"), [](const TAuditFieldChange &c) { return QVariant(c.before); }},
            {QStringLiteral("Sesudah"), [](const TAuditFieldChange &c) { return QVariant(c.after); }},
        },
        this);
    m_model->setReadOnly(true);
    m_grid = new TLineGrid(this);
    m_grid->setObjectName(QStringLiteral("grdAuditKolom"));
    m_grid->setLines(m_model);
    m_grid->setReadOnly(true);
    m_grid->setWordWrap(true);
    // Only "Kolom" gets a fixed width; the two value columns take their widths from the stretch
    // modes below.
    m_grid->setColumnWidths({150, 0, 0});
    // Both values get the same width, side by side.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);
}

void TAuditChangesView::setRecord(const TAuditRecord &record)
{
    m_headline->setText(AuditRecordHeadline(record));
    m_model->setLines(AuditFieldChanges(record));
    // A value of several lines (the lines of a document) shows whole.
    m_grid->resizeRowsToContents();
}

void TAuditChangesView::clear()
{
    m_headline->clear();
    // Emptying the model leaves no rows, so no row resize is needed here.
    m_model->setLines({});
}

const std::vector<TAuditFieldChange> &TAuditChangesView::changes() const
{
    return m_model->lines();
}

QString TAuditChangesView::headline() const
{
    return m_headline->text();
}

QString AuditRecordHeadline(const TAuditRecord &record)
{
    // The time, user, computer and action always appear, even when one is empty. The number is
    // added only when present, so a record without one yields four parts joined by " · ".
    QStringList parts{FormatDateTimeID(QStringLiteral("dd MMMM yyyy HH:mm:ss"), record.time), record.userName, record.computer,
                      record.action};
    if (!record.number.isEmpty())
        parts << record.number;
    return parts.join(QStringLiteral(" · "));
}
