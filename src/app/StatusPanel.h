#pragma once

#include <QIcon>
#include <QWidget>

// One panel of the main window's status bar: an icon and a bold text.
class TStatusPanel : public QWidget
{
    Q_OBJECT
public:
    TStatusPanel(const QIcon &icon, int width, const QColor &textColor, bool iconAtRight, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QIcon m_icon;
    QColor m_color;
    bool m_iconAtRight;
    QString m_text;
};
