#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class TKxGrid;

// The footer under a list grid: one panel under each column (texts of
// totals, following moves and resizes of the columns) or one simple text
// across the whole width ("12 data").
class TKxFooter : public QWidget
{
    Q_OBJECT
public:
    explicit TKxFooter(TKxGrid *grid, QWidget *parent = nullptr);

    // Does nothing unless the three lists have the same length.
    void SetFooter(const QStringList &columns, const QStringList &texts, const QList<Qt::Alignment> &alignments,
                   bool simple);
    bool simpleMode() const { return m_simple; }
    QString simpleText() const;
    // Text of the panel under a grid column (by field name).
    QString panelText(const QString &field) const;
    // The panels' texts by visual column order (for tests and printing).
    QStringList panelTexts() const;

public slots:
    void layoutPanels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensurePanels();

    TKxGrid *m_grid;
    QLabel *m_simpleLabel;
    std::vector<QLabel *> m_panels;   // by logical column
    bool m_simple = true;
};
