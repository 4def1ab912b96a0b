#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What stands at a path, looked at without following a symbolic link or opening anything: opening a
// pipe waits for a writer that may never come.
enum class TPathKind
{
    Missing,
    RegularFile,
    Other, // a symbolic link, a folder, a pipe, a device or a socket
};
[[nodiscard]] TPathKind PathKind(const QString& path);

// Why a file of the data folder is not written: through a symbolic link the write would replace
// whatever the link points to. Empty when the path is no symbolic link.
[[nodiscard]] QString LinkRefusal(const QString& path);

// What became of a file replacement: ok, or the system's words for what failed.
struct TFileWriteResult
{
    QString failure; // empty when the file holds the new bytes

    bool ok() const { return failure.isEmpty(); }
};

// Replaces the file with the bytes through a temporary file beside it. Every byte is flushed to the
// disk and checked before the rename, so that on a full disk or a failed write the old file stays as
// it was: a small write succeeds into the buffer and fails only on its way to the disk.
[[nodiscard]] TFileWriteResult WriteFileAtomically(const QString& path, QByteArrayView bytes);

// What reading a file gave: its bytes, or the system's words for what failed.
struct TFileReadResult
{
    QByteArray bytes;
    QString failure; // empty when bytes hold the whole file

    bool ok() const { return failure.isEmpty(); }
};

// The bytes of a regular file of at most maxBytes. A pipe, a device or a folder is refused unread, as
// opening or reading one can block or never end, and so is a larger file.
[[nodiscard]] TFileReadResult ReadRegularFile(const QString& path, qint64 maxBytes);
