#pragma once

#include <QString>

// The ".vqb" start-up mode: the single member of the archive becomes a
// file next to it, named like the archive with every occurrence of its
// extension removed (D:\data\backup_1630.vqb gives D:\data\backup_1630).
struct ExtractionResult
{
    bool ok = false;
    QString targetPath;
    QString error;
};

bool IsBackupArchivePath(const QString &argument);
// Name of the extracted file for an archive path.
QString ExtractionTarget(const QString &archivePath);
// Never overwrites: an existing target is an error, and a damaged archive
// leaves nothing behind.
ExtractionResult ExtractBackupArchive(const QString &archivePath);
