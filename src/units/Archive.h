#pragma once

#include <QString>
#include <QStringList>

// The backup archive (".vqb"): a member count, then per member the length
// of its bare file name, the name, its size before compression and its
// content as one complete zlib stream. Integers are 32-bit signed
// little-endian. Readers take the next member right after the end of the
// previous zlib stream.

struct ArchiveMember
{
    QString name;
    qint64 size = 0;
};

struct ArchiveResult
{
    bool ok = false;
    QString error;                  // Indonesian text for the user
    QList<ArchiveMember> members;   // what was (or would be) written
    explicit operator bool() const { return ok; }
};

// Packs the files into the archive. The archive is written under a
// temporary name and renamed when complete; a member of 2 GiB or more is
// refused (its size field has 32 bits). An empty list does nothing.
ArchiveResult PackFiles(const QStringList &files, const QString &archivePath, int level = 6);

// Unpacks every member into the folder, replacing files of the same name.
// Names with folder separators or "..", counts and sizes beyond the
// file, and streams that end early, late or not at all are refused; a
// member is written under a temporary name and renamed only once it is
// complete, so a damaged archive leaves no partial file.
ArchiveResult UnpackFiles(const QString &archivePath, const QString &folder);

// Reads the archive through without writing anything: every check of
// UnpackFiles.
ArchiveResult VerifyArchive(const QString &archivePath);

// Unpacks the single member of a backup archive into the given file
// (for the restore and the extraction mode).
ArchiveResult UnpackSingleMember(const QString &archivePath, const QString &targetFile);
