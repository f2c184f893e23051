#pragma once

#include <QMdiArea>
#include <QPixmap>

// The child-window area with the background picture "bg.jpg" stretched
// over it (or a quiet gradient with the program's name when there is none).
class TBackgroundArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit TBackgroundArea(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
