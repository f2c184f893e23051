/*
 * Builds a ZIP archive in memory. add appends a local header and the entry's bytes to m_body and
 * records the entry. finish copies the body and appends one central directory record per entry,
 * then the end record. Entries appear in the order add is called, so a stored first entry must be
 * added first. Sizes and offsets are written as 32-bit fields and entry counts as 16-bit fields.
 */
#include "reports/ReportZipWriter.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// ZIP fields are little-endian.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Raw deflate (no zlib header), as ZIP wants it.
QByteArray deflateRaw(const QByteArray &data)
{
    z_stream s{};
    // Negative window bits give raw deflate with no zlib header or trailer; level 9, memory level
    // 8.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst-case output size, so the single Z_FINISH call fits; the buffer is
    // then cut to total_out.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

} // namespace

void ReportZipWriter::add(const QString &name, const QByteArray &data, bool compress)
{
    Entry e;
    e.name = name.toUtf8();
    // The CRC is taken over the uncompressed bytes, whichever method is used.
    e.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    e.size = quint32(data.size());
    e.method = compress ? 8 : 0;
    e.data = compress ? deflateRaw(data) : data;
    // Recorded before the header is written: it is where the central directory points for this
    // entry.
    e.offset = quint32(m_body.size());
    // Local file header.
    put32(m_body, 0x04034b50);
    // Version needed 2.0, then flags, method and a zero time.
    put16(m_body, 20);
    put16(m_body, 0x0800); // names in UTF-8
    put16(m_body, e.method);
    put16(m_body, 0);
    // The DOS date packs month 1 as 1<<5 = 0x20 plus day 1, with year offset 0.
    put16(m_body, 0x21); // 1980-01-01
    put32(m_body, e.crc);
    // Stored (possibly compressed) size first, then the uncompressed size.
    put32(m_body, quint32(e.data.size()));
    put32(m_body, e.size);
    put16(m_body, quint16(e.name.size()));
    put16(m_body, 0);
    m_body += e.name;
    m_body += e.data;
    m_entries.push_back(std::move(e));
}

QByteArray ReportZipWriter::finish() const
{
    // Works on a copy, so finish may be called again after more adds.
    QByteArray out = m_body;
    const quint32 directoryStart = quint32(out.size());
    for (const Entry &e : m_entries) {
        // Versions made by and needed, then the same fields as the local header, then zero extra
        // and comment lengths, disk number and attributes, then the header offset.
        put32(out, 0x02014b50);
        put16(out, 20);
        put16(out, 20);
        put16(out, 0x0800);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        put32(out, quint32(e.data.size()));
        put32(out, e.size);
        put16(out, quint16(e.name.size()));
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0);
        put32(out, e.offset);
        out += e.name;
    }
    const quint32 directorySize = quint32(out.size()) - directoryStart;
    // End record: disk numbers 0, entry count on this disk and in total, directory size and start,
    // no comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(m_entries.size()));
    put16(out, quint16(m_entries.size()));
    put32(out, directorySize);
    put32(out, directoryStart);
    put16(out, 0);
    return out;
}
