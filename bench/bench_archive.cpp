// The backup archive against gzip -6 on a 100 MB dump: time and size.

#include "BenchSupport.h"
#include "units/Archive.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// A dump that looks like the real thing: extended INSERTs of names,
// numbers, dates and amounts.
void writeDump(const QString &path, qint64 bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The fixed seed makes every run write the same dump, so sizes and times can be compared from
    // run to run.
    QRandomGenerator random(42);
    const char *names[] = {"Ahmad", "Siti", "Budi", "Dewi", "Nur", "Fauzi", "Aminah", "Hasan", "Rahmat", "Lestari"};
    const char *cities[] = {"Bandung", "Jakarta", "Surabaya", "Medan", "Makassar", "Cimahi", "Depok", "Bogor"};
    qint64 written = 0;
    int id = 1;
    // The loop stops only after a line crosses `bytes`, so the file ends a little over 100 MB;
    // main therefore reads the real size back from the file.
    while (written < bytes) {
        QByteArray line = "INSERT INTO `peserta` VALUES ";
        // Each INSERT carries 200 tuples, and `id` keeps counting across lines, so ids never
        // repeat.
        for (int i = 0; i < 200; ++i, ++id) {
            // Upper bounds of `bounded` are exclusive, so years come out 1940–1998, months
            // "01"–"08" and days "10"–"18", which are always valid dates.
            line += "(" + QByteArray::number(id) + ",'" + names[random.bounded(10)] + " " + names[random.bounded(10)]
                + "','" + cities[random.bounded(8)] + "','32" + QByteArray::number(random.bounded(100000000, 999999999))
                + "','19" + QByteArray::number(random.bounded(40, 99)) + "-0" + QByteArray::number(random.bounded(1, 9))
                + "-1" + QByteArray::number(random.bounded(0, 9)) + "'," + QByteArray::number(random.bounded(0, 50000000))
                + ".0000,NULL,'Jl. " + cities[random.bounded(8)] + " No. " + QByteArray::number(random.bounded(1, 300)) + "')";
            // Tuples 0 to 198 end with a comma, and tuple 199 closes the statement with ";\n".
            line += i < 199 ? "," : ";\n";
        }
        f.write(line);
        written += line.size();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString dump = dir.filePath("backupdatabase.sql");
    writeDump(dump, 100LL * 1024 * 1024);
    const qint64 dumpSize = QFileInfo(dump).size();

    const QString archive = dir.filePath("b.vqb");
    const double packMs = BestMs(2, [&] { PackFiles({dump}, archive); });
    const qint64 packSize = QFileInfo(archive).size();

    const QString gz = dir.filePath("b.sql.gz");
    // `-c` makes gzip write to stdout, which goes into the .gz file. That file is truncated on
    // each run, so `gzipSize` is the size from one compression.
    const double gzipMs = BestMs(2, [&] {
        QProcess p;
        p.setStandardOutputFile(gz);
        p.start(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c"), dump});
        p.waitForFinished(-1);
    });
    const qint64 gzipSize = QFileInfo(gz).size();

    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const double unpackMs = BestMs(2, [&] { UnpackFiles(archive, out); });

    Figure("dump_bytes", double(dumpSize), "B");
    Figure("pack_100mb_ms", packMs, "ms");
    Figure("gzip6_100mb_ms", gzipMs, "ms");
    // Above 1 the archive is slower than gzip. For example, 3000 ms against 1500 ms gives 2x.
    Figure("pack_time_ratio", packMs / gzipMs, "x");
    Figure("pack_size_bytes", double(packSize), "B");
    Figure("gzip6_size_bytes", double(gzipSize), "B");
    // Below 1 the archive is smaller than the gzip file.
    Figure("pack_size_ratio", double(packSize) / double(gzipSize), "x");
    Figure("unpack_100mb_ms", unpackMs, "ms");
    return 0;
}
