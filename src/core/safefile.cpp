#include "safefile.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

QString Reason(const QIODevice& file)
{
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

// The data can still fail after the flush, when the file system writes it back (network file
// systems, quotas); fsync reports that while the old file is still in place.
QString SyncFailure(const QSaveFile& file)
{
#ifdef Q_OS_UNIX
    const int handle = file.handle();
    if (handle < 0)
        return {};
    int result;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    // A file system that cannot sync has nothing to report.
    if (result != 0 && errno != EINVAL && errno != ENOTSUP)
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(file);
#endif
    return {};
}

TFileWriteResult WriteThrough(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() ||
        !file.flush())
        return {Reason(file)};
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {Reason(file)};
    return {};
}

} // namespace

TFileWriteResult WriteFileAtomically(const QString& path, QByteArrayView bytes)
{
    // A device or a pipe ("/dev/stdout") cannot be swapped for a new file without destroying it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return WriteThrough(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Reason(file)};
    QString failure;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError)
        failure = Reason(file);
    else
        failure = SyncFailure(file);
    if (!failure.isEmpty()) {
        // The temporary file goes; the old file is never touched.
        file.cancelWriting();
        return {failure};
    }
    if (!file.commit())
        return {Reason(file)};
    return {};
}

TPathKind PathKind(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isSymLink())
        return TPathKind::Other;
    if (!entry.exists())
        return TPathKind::Missing;
    return entry.isFile() ? TPathKind::RegularFile : TPathKind::Other;
}

QString LinkRefusal(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.isSymLink())
        return {};
    return QStringLiteral("%1 is a symbolic link, and no file of the data folder is written through one: "
                          "put the file itself in its place")
        .arg(entry.fileName());
}
