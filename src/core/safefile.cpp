#include "safefile.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <array>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

QString NotRegularText()
{
    return QStringLiteral("not a regular file");
}

QString TooLargeText(qint64 maxBytes)
{
    return QStringLiteral("larger than %1")
        .arg(QLocale::c().formattedDataSize(maxBytes, 0, QLocale::DataSizeTraditionalFormat));
}

// Opens the path for reading if it is a regular file, or says why not.
QString OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the type is then
    // checked on what was opened, so that nothing swapped in after a check is read.
    int handle;
    do {
        handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status;
    QString failure;
    if (::fstat(handle, &status) != 0)
        failure = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        failure = NotRegularText();
    else if (status.st_size > maxBytes)
        failure = TooLargeText(maxBytes);
    else if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        failure = Reason(file);
    if (!failure.isEmpty())
        ::close(handle);
    return failure;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return NotRegularText();
    if (info.size() > maxBytes)
        return TooLargeText(maxBytes);
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? QString() : Reason(file);
#endif
}

} // namespace

TFileReadResult ReadRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (const QString failure = OpenRegularFile(file, path, maxBytes); !failure.isEmpty())
        return {{}, failure};
    // Read in pieces up to the bound: a file may grow while it is read, or tell no size (/proc).
    TFileReadResult result;
    result.bytes.reserve(qsizetype(std::min(file.size(), maxBytes)));
    std::array<char, 1 << 16> piece;
    while (true) {
        const qint64 read = file.read(piece.data(), qint64(piece.size()));
        if (read < 0)
            return {{}, Reason(file)};
        if (read == 0)
            break;
        if (result.bytes.size() + read > maxBytes)
            return {{}, TooLargeText(maxBytes)};
        result.bytes.append(piece.data(), qsizetype(read));
    }
    return result;
}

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
