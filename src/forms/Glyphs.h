#pragma once

#include <QIcon>
#include <QString>

// The shared icon set of the framework (the Breeze icon theme of the
// system). Index numbers are those the forms use for their buttons:
// 0 close, 1 insert, 2 edit, 3 delete, 4 refresh, 5 view detail, 6 print,
// 7 save, 8 OK/pick/post, 9 cancel, 11 search, 12 layout, 13 today/this
// month, 14 previous, 15 next, 17 filter, 18 select all, 19 select none,
// 21 process, 23 capture photo, 24 up, 25 down.
enum GlyphIndex {
    glClose = 0, glInsert = 1, glEdit = 2, glDelete = 3, glRefresh = 4, glDetail = 5, glPrint = 6, glSave = 7,
    glOk = 8, glCancel = 9, glSearch = 11, glLayout = 12, glToday = 13, glPrevious = 14, glNext = 15,
    glFilter = 17, glSelectAll = 18, glSelectNone = 19, glProcess = 21, glCamera = 23, glUp = 24, glDown = 25
};

// Makes the icon theme available (search path and theme name); called
// once by the program and by tests.
void InitIconTheme();
QIcon Glyph(int index);
// An icon of the theme by name, with a drawn fallback so that a missing
// theme never leaves a button blank.
QIcon ThemeIcon(const QString &name);
// The same picture with a grey copy for the disabled state.
QIcon WithDisabledCopy(const QIcon &icon);
