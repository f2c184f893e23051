/*
 * Paints the child-window area's background: the picture loaded once at construction, stretched
 * over the viewport, or else a diagonal pale-blue gradient with the program's title in large
 * translucent bold text at the lower right.
 */
#include "app/BackgroundArea.h"

#include "units/ProgramEnv.h"

#include <QFileInfo>
#include <QPainter>

TBackgroundArea::TBackgroundArea(QWidget *parent)
    : QMdiArea(parent)
{
    // A missing file leaves the pixmap null, which makes paintEvent draw the gradient instead.
    const QString path = ImageDir() + QStringLiteral("bg.jpg");
    if (QFileInfo::exists(path))
        m_picture.load(path);
}

void TBackgroundArea::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QRect r = viewport()->rect();
    if (!m_picture.isNull()) {
        p.drawPixmap(r, m_picture);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(233, 242, 246));
    g.setColorAt(1, QColor(205, 224, 233));
    p.fillRect(r, g);
    p.setPen(QColor(47, 136, 167, 70));
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r.adjusted(0, 0, -40, -40), Qt::AlignRight | Qt::AlignBottom, ApplicationTitle);
}
