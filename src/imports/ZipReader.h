#pragma once

#include "imports/SheetLimits.h"

#include <QByteArray>
#include <QString>
#include <functional>

typedef struct zip zip_t;

// The members of a zip archive held in memory (an .xlsx workbook), read
// through libzip. Everything unpacked counts against one budget: the sizes
// the archive declares are checked when it opens, and the bytes actually
// unpacked while they are read (a member may lie about its size). A damaged
// archive or a budget overrun raises EValidation with the file's name.
class TZipReader
{
public:
    TZipReader(const QByteArray &data, const QString &fileName, const TSheetLimits &limits);
    ~TZipReader();
    TZipReader(const TZipReader &) = delete;
    TZipReader &operator=(const TZipReader &) = delete;

    bool has(const QString &member) const;
    // The whole member ("xl/workbook.xml"); raises when it is missing.
    QByteArray read(const QString &member);
    // The member in pieces, for the large ones (the sheets): `chunk`
    // returns false to stop reading early.
    void stream(const QString &member, const std::function<bool(const QByteArray &chunk)> &chunk);

    [[noreturn]] void damaged(const QString &why) const;

private:
    qint64 indexOf(const QString &member) const;
    void countUnpacked(qint64 bytes);

    QByteArray m_data;
    QString m_fileName;
    TSheetLimits m_limits;
    zip_t *m_zip = nullptr;
    qint64 m_unpacked = 0;
};
