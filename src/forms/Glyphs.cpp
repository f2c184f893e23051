/*
 * Maps the forms' glyph indexes to icon names of the system icon theme. Each named icon is loaded
 * once and kept in a cache, and a lettered square is drawn for any name the theme cannot supply.
 * ThemeIcon sets the theme up on first use while no theme name is set; WithDisabledCopy adds a
 * grey disabled pixmap beside each normal one.
 */
#include "forms/Glyphs.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPalette>

namespace {

// Indexes without a name (10, 16, 20, 22 and any out of range) give an empty string, which Glyph
// turns into a null icon.
const char *glyphName(int index)
{
    switch (index) {
    case glClose: return "window-close";
    case glInsert: return "list-add";
    case glEdit: return "document-edit";
    case glDelete: return "edit-delete";
    case glRefresh: return "view-refresh";
    case glDetail: return "view-list-details";
    case glPrint: return "document-print";
    case glSave: return "document-save";
    case glOk: return "dialog-ok-apply";
    case glCancel: return "dialog-cancel";
    case glSearch: return "edit-find";
    case glLayout: return "document-page-setup";
    case glToday: return "view-calendar-day";
    case glPrevious: return "go-previous";
    case glNext: return "go-next";
    case glFilter: return "view-filter";
    case glSelectAll: return "edit-select-all";
    case glSelectNone: return "edit-select-none";
    case glProcess: return "system-run";
    case glCamera: return "camera-photo";
    case glUp: return "go-up";
    case glDown: return "go-down";
    default: return "";
    }
}

// A plain drawn square with the first letter: only seen when the icon
// theme is missing.
QIcon fallbackIcon(const QString &name)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(47, 136, 167));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    // Only the name's first letter is drawn, upper-cased: "document-save" shows as "D".
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name.left(1).toUpper());
    return QIcon(pixmap);
}

} // namespace

void InitIconTheme()
{
    // /usr/share/icons is appended only when it is absent, so a second call adds no duplicate
    // search path.
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    // Breeze is chosen only when its folder exists; otherwise the theme name stays as it was, and
    // unknown names get drawn icons.
    if (QDir(QStringLiteral("/usr/share/icons/breeze")).exists())
        QIcon::setThemeName(QStringLiteral("breeze"));
}

QIcon ThemeIcon(const QString &name)
{
    // The cache stores drawn fallbacks too, so each name is resolved and drawn at most once, and a
    // theme found later does not replace icons already handed out.
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    // When Breeze is missing the name can stay empty, so this check runs again for each new name.
    if (QIcon::themeName().isEmpty())
        InitIconTheme();
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = fallbackIcon(name);
    cache.insert(name, icon);
    return icon;
}

QIcon Glyph(int index)
{
    const char *name = glyphName(index);
    // An unnamed index gives no picture at all rather than a drawn fallback.
    return *name ? ThemeIcon(QString::fromLatin1(name)) : QIcon();
}

QIcon WithDisabledCopy(const QIcon &icon)
{
    // Qt already draws a disabled state; the grey copy is made the same
    // way as the program always did: each pixel's channels averaged.
    QIcon result;
    // The result holds fixed normal and disabled pixmaps at 16, 22 and 32 pixels.
    for (int size : {16, 22, 32}) {
        const QPixmap normal = icon.pixmap(size, size);
        QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // For example, a pixel (200, 100, 0) becomes (100, 100, 100). Alpha is kept, so
                // transparent edges stay transparent.
                const int g = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
                line[x] = qRgba(g, g, g, qAlpha(line[x]));
            }
        }
        result.addPixmap(normal, QIcon::Normal);
        result.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    }
    return result;
}
