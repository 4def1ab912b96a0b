#pragma once

#include <QDir>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A tmpfs of a few KB mounted over a folder, to make a disk full for real. Mounting needs root (or
// the right to mount); where it is refused, reason() says why and the test skips with it.
class TSmallDisk
{
public:
    TSmallDisk(const QString& folder, int kilobytes) : m_folder(QDir(folder).absolutePath())
    {
        if (!QDir().mkpath(m_folder)) {
            m_reason = "cannot create " + m_folder;
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_reason =
                QString("a small tmpfs cannot be mounted over %1 (%2; it needs root), so the full-disk "
                        "case was not tried")
                    .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~TSmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& reason() const { return m_reason; }

    // Mounts the disk again read-only: what is on it stays readable, nothing can be written or made.
    bool makeReadOnly() const
    {
        return m_mounted && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
                                    MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Takes every free block, so that the next byte written anywhere on the disk fails.
    bool fill() const
    {
        const QByteArray path = QFile::encodeName(m_folder + "/filler");
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        for (qsizetype size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.constData(), size_t(size)) == size) {
            }
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};

// Mounts a small disk over the folder, or skips the test, saying why.
#define MOUNT_SMALL_DISK_OR_SKIP(disk, folder, kilobytes)                                                    \
    TSmallDisk disk((folder), (kilobytes));                                                                  \
    if (!disk.mounted())                                                                                     \
    QSKIP(qPrintable(disk.reason()))
