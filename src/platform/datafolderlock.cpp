#include "datafolderlock.h"

#include <QCoreApplication>
#include <QLockFile>

TDataFolderLock::TDataFolderLock(const QString& dataFolder)
    : m_file(std::make_unique<QLockFile>(LockFilePath(dataFolder)))
{
    // Only a dead holder makes the lock stale, never its age: the window may run for weeks.
    m_file->setStaleLockTime(0);
}

TDataFolderLock::~TDataFolderLock() = default;

TDataFolderLock::Result TDataFolderLock::tryLock(int timeoutMs)
{
    if (m_file->tryLock(0))
        return Locked;
    // A holder in this very process will not let go while we wait.
    qint64 holder = 0;
    if (m_file->error() == QLockFile::LockFailedError && timeoutMs > 0 &&
        m_file->getLockInfo(&holder, nullptr, nullptr) && holder != QCoreApplication::applicationPid() &&
        m_file->tryLock(timeoutMs))
        return Locked;
    return m_file->error() == QLockFile::LockFailedError ? HeldByAnother : Failed;
}

bool TDataFolderLock::isLocked() const
{
    return m_file->isLocked();
}

QString TDataFolderLock::LockFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("tamra.lock");
}
