#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// A minimal ZIP archive writer (stored or deflated entries), enough for
// OpenDocument files, whose first entry must be stored uncompressed.
class ReportZipWriter
{
public:
    void add(const QString &name, const QByteArray &data, bool compress = true);
    QByteArray finish() const;

private:
    struct Entry
    {
        QByteArray name;
        QByteArray data;   // as stored
        quint32 crc = 0;
        quint32 size = 0;  // uncompressed
        quint16 method = 0;
        quint32 offset = 0;
    };
    std::vector<Entry> m_entries;
    QByteArray m_body;
};
