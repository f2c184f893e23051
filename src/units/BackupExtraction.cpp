/*
 * Turns a ".vqb" backup archive into a plain file beside it. The extension, taken from the last
 * dot of the file name, decides whether an argument is an archive. The target name is the
 * archive's name with that extension removed. Extraction refuses an unusable or existing target
 * before it unpacks the archive's single member.
 */
#include "units/BackupExtraction.h"

#include "units/Archive.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The extension as written in the argument, from the last dot on.
QString extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has an empty extension, so IsBackupArchivePath is false for it;
    // "a.tar.vqb" gives ".vqb".
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

bool IsBackupArchivePath(const QString &argument)
{
    return extensionOf(argument).compare(QLatin1String(".vqb"), Qt::CaseInsensitive) == 0;
}

QString ExtractionTarget(const QString &archivePath)
{
    const QFileInfo info(archivePath);
    QString name = info.fileName();
    // "x.vqb.vqb" becomes "x"; a file named only ".vqb" leaves an empty name, which
    // ExtractBackupArchive refuses.
    name.replace(extensionOf(archivePath), QString());   // every occurrence, as written
    return QDir(info.absolutePath()).filePath(name);
}

ExtractionResult ExtractBackupArchive(const QString &archivePath)
{
    ExtractionResult result;
    result.targetPath = ExtractionTarget(archivePath);
    if (QFileInfo(result.targetPath).fileName().isEmpty()) {
        result.error = QStringLiteral("Nama file arsip tidak bisa dipakai: %1").arg(archivePath);
        return result;
    }
    if (QFileInfo::exists(result.targetPath)) {
        result.error = QStringLiteral("File tujuan sudah ada, tidak ditimpa: %1").arg(result.targetPath);
        return result;
    }
    const ArchiveResult unpacked = UnpackSingleMember(archivePath, result.targetPath);
    if (!unpacked) {
        result.error = unpacked.error;
        return result;
    }
    result.ok = true;
    return result;
}
