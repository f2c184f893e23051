// Pictures are decoded only within a size and pixel limit read from their
// header: a few kilobytes that claim 60000 x 60000 pixels never reach the
// decoder, whether stored in the database or chosen as a file.

#include "units/Pictures.h"
#include "TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

// A real PNG whose header claims another size.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Signature (8), chunk length (4), "IHDR" at 12, width at 16, height at 20,
    // the rest of IHDR to 29, its CRC at 29.
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void limits_data();
    void limits();
};

void PicturesTest::limits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("small") << 4 << 4 << true;
    QTest::newRow("too many pixels") << 60000 << 60000 << false;
    QTest::newRow("too wide") << 20000 << 10 << false;
    QTest::newRow("too many pixels within the sides") << 10000 << 9000 << false;
}

void PicturesTest::limits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, decoded);
    const QByteArray bytes = pngClaiming(quint32(width), quint32(height));
    QVERIFY(bytes.size() < 4096);
    QCOMPARE(!DecodePicture(bytes).isNull(), decoded);
    QTemporaryDir dir;
    const QString path = dir.filePath("foto.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString error;
    const QImage picture = ReadPictureFile(path, &error);
    QCOMPARE(!picture.isNull(), decoded);
    if (!decoded)
        QVERIFY2(error.contains("terlalu besar"), qPrintable(error));
    else
        QCOMPARE(picture.size(), QSize(4, 4));
}

JELAVA_TEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
