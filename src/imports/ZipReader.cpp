/*
 * Opens an in-memory zip archive with libzip and hands out its members whole or in 64 KiB pieces.
 * Every byte unpacked counts against the one budget in TSheetLimits::unpackedBytes. The
 * constructor first sums the sizes the entries declare and refuses the archive before anything is
 * read. After that, stream counts the bytes it actually reads, and read gathers a whole member
 * through stream. Any damage or overrun ends in EValidation naming the file.
 */
#include "imports/ZipReader.h"

#include "units/KxErrors.h"

#include <QFileInfo>
#include <zip.h>

namespace {

// Whole decimal megabytes, truncated: 52,428,800 bytes gives "52".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / 1000 / 1000);
}

} // namespace

TZipReader::TZipReader(const QByteArray &data, const QString &fileName, const TSheetLimits &limits)
    : m_data(data)
    , m_fileName(QFileInfo(fileName).fileName())
    , m_limits(limits)
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source neither copies the bytes nor frees them, so m_data is kept as a member for
    // as long as the archive is open.
    zip_source_t *source = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        // A source that failed to open is still the caller's to free; once opened, the archive
        // owns it.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        damaged(why);
    }
    zip_error_fini(&error);
    // What the archive says it unpacks to, before anything is unpacked.
    qint64 declared = 0;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Each entry counts at most the limit plus one byte, so one entry declaring a huge size
        // still pushes the sum over the limit without overflowing it: with a 100-byte limit, an
        // entry declaring 2^63 bytes adds 101.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            declared += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(m_limits.unpackedBytes) + 1));
        if (declared > m_limits.unpackedBytes)
            throw EValidation(QStringLiteral("Berkas %1 terlalu besar: isinya lebih dari %2 MB setelah dibuka. "
                                             "Simpan hanya data peserta di buku kerja tersendiri.")
                                  .arg(m_fileName, megabytes(m_limits.unpackedBytes)));
    }
}

TZipReader::~TZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

void TZipReader::damaged(const QString &why) const
{
    throw EValidation(QStringLiteral("Berkas %1 rusak atau bukan buku kerja Excel yang utuh (%2). "
                                     "Buka di Excel lalu simpan ulang sebagai .xlsx.")
                          .arg(m_fileName, why));
}

qint64 TZipReader::indexOf(const QString &member) const
{
    return zip_name_locate(m_zip, member.toUtf8().constData(), ZIP_FL_NOCASE);
}

bool TZipReader::has(const QString &member) const
{
    return indexOf(member) >= 0;
}

void TZipReader::countUnpacked(qint64 bytes)
{
    m_unpacked += bytes;
    if (m_unpacked > m_limits.unpackedBytes)
        throw EValidation(QStringLiteral("Berkas %1 terlalu besar: isinya lebih dari %2 MB setelah dibuka. "
                                         "Simpan hanya data peserta di buku kerja tersendiri.")
                              .arg(m_fileName, megabytes(m_limits.unpackedBytes)));
}

void TZipReader::stream(const QString &member, const std::function<bool(const QByteArray &)> &chunk)
{
    const qint64 index = indexOf(member);
    if (index < 0)
        damaged(QStringLiteral("bagian %1 tidak ada").arg(member));
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        damaged(QString::fromUtf8(zip_strerror(m_zip)));
    // Closes the member on every way out, including the throws from damaged, countUnpacked and the
    // callback.
    struct Closer {
        zip_file_t *f;
        ~Closer() { zip_fclose(f); }
    } closer{file};
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            damaged(QString::fromUtf8(zip_error_strerror(zip_file_get_error(file))));
        if (n == 0)
            return;
        // Counted before the chunk is handed on, so bytes past the budget never reach the caller.
        countUnpacked(n);
        if (!chunk(QByteArray(buffer.constData(), qsizetype(n))))
            return;
    }
}

QByteArray TZipReader::read(const QString &member)
{
    QByteArray all;
    stream(member, [&all](const QByteArray &piece) {
        all += piece;
        return true;
    });
    return all;
}
