/*
 * Packs files into one archive and unpacks or verifies it. The format is a 32-bit little-endian
 * member count, then for each member the name length, the name in local 8-bit encoding, the
 * uncompressed size and a zlib stream of the content. ArchiveReader serves all reads through its
 * own buffer, so the bytes following one member's stream stay available for the next header.
 * readArchive walks the members and hands each one to a sink supplied by the caller: VerifyArchive
 * discards the output, while the unpackers write through QSaveFile only after a full verifying
 * pass.
 */
#include "units/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

constexpr qint64 MaxMemberSize = 0x7fffffffLL;   // the size field is 32-bit signed
// Counts, name lengths and sizes are bounded so a damaged header fails at once instead of driving
// a huge allocation or loop.
constexpr qint32 MaxMembers = 4096;
constexpr qint32 MaxNameLength = 1024;
constexpr int BufferSize = 256 * 1024;

// Little-endian: 0x01020304 is written as bytes 04 03 02 01; readInt32 reverses it.
void putInt32(QByteArray &out, qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.append(bytes, 4);
}

ArchiveResult failure(const QString &text)
{
    ArchiveResult r;
    r.ok = false;
    r.error = text;
    return r;
}

// Accepts only a bare file name: an empty name, ".", or one containing a slash, backslash, colon,
// NUL character or ".." anywhere (also "a..b") is refused, so the joined path names a file
// directly in the target folder.
bool safeMemberName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'))
        || name.contains(QChar(0)) || name.contains(QLatin1String("..")))
        return false;
    return true;
}

// Reads the archive with a buffer of its own, so that the bytes of the
// next member that the inflater did not use can be handed back.
class ArchiveReader
{
public:
    explicit ArchiveReader(QFile &file)
        : m_file(file)
        , m_buffer(new unsigned char[BufferSize])
    {
    }

    // Copies from the buffer, refilling as it empties; returns false when the file ends first,
    // with the bytes read so far already consumed.
    bool readExact(void *target, qint64 count)
    {
        auto *out = static_cast<unsigned char *>(target);
        while (count > 0) {
            if (m_available == 0 && !fill())
                return false;
            const qint64 n = std::min<qint64>(count, m_available);
            std::memcpy(out, m_buffer.get() + m_pos, size_t(n));
            m_pos += n;
            m_available -= n;
            out += n;
            count -= n;
        }
        return true;
    }

    bool readInt32(qint32 &value)
    {
        unsigned char b[4];
        if (!readExact(b, 4))
            return false;
        value = qint32(quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24));
        return true;
    }

    // Inflates one zlib stream that must give exactly `size` bytes and
    // end there; sink receives the output.
    template <class Sink>
    bool inflateMember(qint64 size, Sink &&sink, QString &error)
    {
        z_stream zs;
        std::memset(&zs, 0, sizeof zs);
        if (inflateInit(&zs) != Z_OK) {
            error = QStringLiteral("Gagal menyiapkan dekompresi");
            return false;
        }
        std::unique_ptr<unsigned char[]> out(new unsigned char[BufferSize]);
        qint64 produced = 0;
        bool ended = false;
        // The outer loop refills input when the buffer is empty; the inner loop inflates what is
        // buffered, one output chunk at a time.
        while (!ended) {
            if (m_available == 0 && !fill()) {
                error = QStringLiteral("Arsip terpotong: data berakhir sebelum waktunya");
                inflateEnd(&zs);
                return false;
            }
            zs.next_in = m_buffer.get() + m_pos;
            zs.avail_in = uInt(m_available);
            while (zs.avail_in > 0 && !ended) {
                zs.next_out = out.get();
                zs.avail_out = BufferSize;
                const int rc = inflate(&zs, Z_NO_FLUSH);
                // Z_BUF_ERROR only means no progress was possible and is handled below; any other
                // code means damaged data.
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                    error = QStringLiteral("Arsip rusak (%1)").arg(QString::fromLatin1(zs.msg ? zs.msg : "zlib"));
                    inflateEnd(&zs);
                    return false;
                }
                const qint64 n = BufferSize - zs.avail_out;
                produced += n;
                // Checked before the sink, so a stream that inflates past the recorded size stops
                // without writing the excess: with size 100, a chunk bringing produced to 150
                // fails here.
                if (produced > size) {
                    error = QStringLiteral("Arsip rusak: isi lebih besar dari ukuran yang tercatat");
                    inflateEnd(&zs);
                    return false;
                }
                if (n > 0 && !sink(out.get(), n)) {
                    error = QStringLiteral("Gagal menulis file hasil ekstrak");
                    inflateEnd(&zs);
                    return false;
                }
                if (rc == Z_STREAM_END)
                    ended = true;
                else if (rc == Z_BUF_ERROR && zs.avail_out != 0)
                    break;
            }
            // Only consumed bytes are dropped; after Z_STREAM_END the rest of the buffer, the next
            // member's header, stays for the following reads.
            const qint64 used = m_available - zs.avail_in;
            m_pos += used;
            m_available -= used;
        }
        inflateEnd(&zs);
        // A stream ending short of the recorded size fails here.
        if (produced != size) {
            error = QStringLiteral("Arsip rusak: ukuran isi tidak sesuai");
            return false;
        }
        return true;
    }

    bool atEnd()
    {
        // True only when the buffer is drained and the file yields no more bytes; used to refuse
        // trailing data.
        return m_available == 0 && !fill();
    }

private:
    bool fill()
    {
        // Called only when m_available is 0, so overwriting the buffer loses nothing; a read error
        // counts as the end of the file.
        const qint64 n = m_file.read(reinterpret_cast<char *>(m_buffer.get()), BufferSize);
        if (n <= 0)
            return false;
        m_pos = 0;
        m_available = n;
        return true;
    }

    QFile &m_file;
    std::unique_ptr<unsigned char[]> m_buffer;
    qint64 m_pos = 0;
    qint64 m_available = 0;
};

bool compressFile(QFile &input, QSaveFile &output, int level, QString &error)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, level) != Z_OK) {
        error = QStringLiteral("Gagal menyiapkan kompresi");
        return false;
    }
    std::unique_ptr<unsigned char[]> in(new unsigned char[BufferSize]);
    std::unique_ptr<unsigned char[]> out(new unsigned char[BufferSize]);
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = input.read(reinterpret_cast<char *>(in.get()), BufferSize);
        if (n < 0) {
            error = input.errorString();
            deflateEnd(&zs);
            return false;
        }
        // The last chunk is sent with Z_FINISH; an empty file reads 0 bytes once and still
        // produces a complete empty stream.
        flush = input.atEnd() || n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = in.get();
        zs.avail_in = uInt(n);
        do {
            zs.next_out = out.get();
            zs.avail_out = BufferSize;
            deflate(&zs, flush);
            const qint64 have = BufferSize - zs.avail_out;
            if (have > 0 && output.write(reinterpret_cast<const char *>(out.get()), have) != have) {
                error = output.errorString();
                deflateEnd(&zs);
                return false;
            }
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return true;
}

// Walks the archive; for each member asks open(name) for a sink (or
// nullptr to only check it).
template <class OpenSink, class CloseSink>
ArchiveResult readArchive(const QString &archivePath, OpenSink &&openSink, CloseSink &&closeSink)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Arsip tidak bisa dibuka: %1").arg(file.errorString()));
    ArchiveReader reader(file);
    qint32 count = 0;
    if (!reader.readInt32(count))
        return failure(QStringLiteral("Arsip kosong atau terpotong"));
    if (count < 0 || count > MaxMembers)
        return failure(QStringLiteral("Arsip rusak: jumlah file tidak masuk akal (%1)").arg(count));
    ArchiveResult result;
    for (qint32 i = 0; i < count; ++i) {
        qint32 nameLength = 0;
        if (!reader.readInt32(nameLength))
            return failure(QStringLiteral("Arsip terpotong"));
        if (nameLength <= 0 || nameLength > MaxNameLength)
            return failure(QStringLiteral("Arsip rusak: panjang nama file tidak masuk akal"));
        QByteArray rawName(nameLength, Qt::Uninitialized);
        if (!reader.readExact(rawName.data(), nameLength))
            return failure(QStringLiteral("Arsip terpotong"));
        // Decoded with the local 8-bit encoding, matching how PackFiles encoded the name.
        const QString name = QString::fromLocal8Bit(rawName);
        if (!safeMemberName(name))
            return failure(QStringLiteral("Arsip ditolak: nama file tidak aman (%1)").arg(name));
        qint32 size = 0;
        if (!reader.readInt32(size))
            return failure(QStringLiteral("Arsip terpotong"));
        if (size < 0)
            return failure(QStringLiteral("Arsip rusak: ukuran file negatif"));
        // The opener reports failure through result.error; any text there ends the walk.
        auto sink = openSink(name, result.error);
        if (!result.error.isEmpty())
            return failure(result.error);
        QString error;
        const bool ok = reader.inflateMember(size, sink, error);
        // closeSink runs even after a failed inflate so the unpacker can discard its partial file;
        // when inflate succeeded, a commit failure reported by closeSink becomes the result.
        if (!closeSink(ok, result.error) || !ok)
            return failure(ok ? result.error : error);
        result.members.append({name, size});
    }
    // Bytes after the last declared member make the archive invalid.
    if (!reader.atEnd())
        return failure(QStringLiteral("Arsip rusak: ada data sisa setelah file terakhir"));
    result.ok = true;
    return result;
}

} // namespace

ArchiveResult PackFiles(const QStringList &files, const QString &archivePath, int level)
{
    ArchiveResult result;
    // An empty list succeeds without creating an archive file.
    if (files.isEmpty()) {
        result.ok = true;
        return result;
    }
    // Every input is checked before the archive is opened; because of >=, a file of exactly
    // MaxMemberSize bytes is also refused.
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (!info.isFile())
            return failure(QStringLiteral("File tidak ditemukan: %1").arg(path));
        if (info.size() >= MaxMemberSize)
            return failure(QStringLiteral("File terlalu besar untuk arsip (2 GB atau lebih): %1").arg(path));
    }
    // QSaveFile writes to a temporary file that replaces archivePath only at commit, so any early
    // return leaves an existing file at that path as it was.
    QSaveFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("Arsip tidak bisa dibuat: %1").arg(archive.errorString()));
    QByteArray header;
    putInt32(header, qint32(files.size()));
    archive.write(header);
    for (const QString &path : files) {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return failure(QStringLiteral("File tidak bisa dibaca: %1").arg(path));
        // Only the file name is stored; the folder part of the path is dropped.
        const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
        QByteArray memberHeader;
        putInt32(memberHeader, qint32(name.size()));
        memberHeader += name;
        // The recorded size is the uncompressed size, which inflateMember must match exactly.
        putInt32(memberHeader, qint32(input.size()));
        archive.write(memberHeader);
        QString error;
        if (!compressFile(input, archive, level, error))
            return failure(QStringLiteral("Gagal mengompres %1: %2").arg(path, error));
        result.members.append({QString::fromLocal8Bit(name), input.size()});
    }
    if (!archive.commit())
        return failure(QStringLiteral("Arsip tidak bisa disimpan: %1").arg(archive.errorString()));
    result.ok = true;
    return result;
}

ArchiveResult UnpackFiles(const QString &archivePath, const QString &folder)
{
    // The whole archive is checked before the first file is written, so
    // that a damaged one leaves the folder as it was.
    if (ArchiveResult check = VerifyArchive(archivePath); !check)
        return check;
    // One QSaveFile per member, replaced by each open; a member file appears under its name only
    // when close commits it.
    std::unique_ptr<QSaveFile> current;
    auto open = [&](const QString &name, QString &error) {
        current = std::make_unique<QSaveFile>(QDir(folder).filePath(name));
        if (!current->open(QIODevice::WriteOnly))
            error = QStringLiteral("File %1 tidak bisa ditulis: %2").arg(name, current->errorString());
        // The sink captures current by reference and writes to whichever member file is open.
        return [&](const unsigned char *data, qint64 n) {
            return current->write(reinterpret_cast<const char *>(data), n) == n;
        };
    };
    auto close = [&](bool ok, QString &error) {
        // A failed member is cancelled so no partial file is committed; returning true lets
        // readArchive report the inflate error.
        if (!ok) {
            current->cancelWriting();
            current.reset();
            return true;
        }
        const bool committed = current->commit();
        if (!committed)
            error = current->errorString();
        current.reset();
        return committed;
    };
    return readArchive(archivePath, open, close);
}

ArchiveResult VerifyArchive(const QString &archivePath)
{
    // The sink accepts every chunk, so the walk only inflates, checks sizes and collects member
    // names and sizes.
    auto open = [](const QString &, QString &) { return [](const unsigned char *, qint64) { return true; }; };
    auto close = [](bool, QString &) { return true; };
    return readArchive(archivePath, open, close);
}

ArchiveResult UnpackSingleMember(const QString &archivePath, const QString &targetFile)
{
    // Check the whole archive first: exactly one member.
    ArchiveResult check = VerifyArchive(archivePath);
    if (!check)
        return check;
    // An archive with two members is refused here, before anything is written.
    if (check.members.size() != 1)
        return failure(QStringLiteral("Arsip cadangan harus berisi tepat satu file (berisi %1)")
                           .arg(check.members.size()));
    std::unique_ptr<QSaveFile> out;
    auto open = [&](const QString &, QString &error) {
        // The member's own name is ignored; its content goes to targetFile.
        out = std::make_unique<QSaveFile>(targetFile);
        if (!out->open(QIODevice::WriteOnly))
            error = QStringLiteral("File %1 tidak bisa ditulis: %2").arg(targetFile, out->errorString());
        return [&](const unsigned char *data, qint64 n) {
            return out->write(reinterpret_cast<const char *>(data), n) == n;
        };
    };
    auto close = [&](bool ok, QString &error) {
        if (!ok) {
            // Cancelled so a failed inflate leaves targetFile as it was.
            out->cancelWriting();
            return true;
        }
        const bool committed = out->commit();
        if (!committed)
            error = out->errorString();
        return committed;
    };
    return readArchive(archivePath, open, close);
}
