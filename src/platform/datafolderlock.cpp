#include "datafolderlock.h"

#include "core/safefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>

namespace {

// A lock file is empty for a moment while its holder writes it, so one that names no holder is looked
// at again for this long before it is called damaged.
constexpr int DamageGraceMs = 100;
constexpr int PollMs = 25;

// Who wrote the lock file, in its own words.
struct THolder
{
    qint64 pid = 0;
    QString host;
    QString program;
};

std::optional<THolder> ReadHolder(const QLockFile& file)
{
    THolder holder;
    if (!file.getLockInfo(&holder.pid, &holder.host, &holder.program))
        return std::nullopt;
    return holder;
}

// Only a process of this machine that no longer runs is known to be gone: the folder may be shared
// with another machine, whose processes cannot be seen from here.
bool ProvablyDead(const THolder& holder)
{
    return holder.host == QSysInfo::machineHostName() && holder.pid > 0 &&
           holder.pid <= std::numeric_limits<pid_t>::max() && ::kill(pid_t(holder.pid), 0) != 0 &&
           errno == ESRCH;
}

} // namespace

TDataFolderLock::TDataFolderLock(const QString& dataFolder)
    : m_path(LockFilePath(dataFolder)), m_file(std::make_unique<QLockFile>(m_path))
{
    // Only a dead holder makes the lock stale, never its age: the window may run for weeks.
    m_file->setStaleLockTime(0);
}

TDataFolderLock::~TDataFolderLock() = default;

TDataFolderLock::Result TDataFolderLock::tryLock(int timeoutMs)
{
    const QDeadlineTimer heldDeadline(timeoutMs);
    const QDeadlineTimer damagedDeadline(std::max(timeoutMs, DamageGraceMs));
    while (true) {
        m_result = attempt();
        if (m_result == Locked || m_result == NotAFile || m_result == Failed)
            return m_result;
        // A holder in this very process will not let go while we wait.
        if (m_heldByThisProcess || (m_result == Damaged ? damagedDeadline : heldDeadline).hasExpired())
            return m_result;
        QThread::msleep(PollMs);
    }
}

TDataFolderLock::Result TDataFolderLock::attempt()
{
    m_heldByThisProcess = false;
    // Reading the holder's name from a pipe or a device would wait forever, and through a link the
    // lock would be a file elsewhere.
    if (PathKind(m_path) == TPathKind::Other)
        return NotAFile;
    if (m_file->tryLock(0))
        return Locked;
    if (m_file->error() != QLockFile::LockFailedError)
        return Failed;
    const std::optional<THolder> holder = ReadHolder(*m_file);
    if (!holder)
        return Damaged;
    // Qt takes a dead holder's lock over only when it may write the file; a read-only one goes here.
    if (ProvablyDead(*holder) && removeDeadHoldersLock())
        return attempt();
    m_heldByThisProcess = holder->pid == QCoreApplication::applicationPid();
    return holder->program == QLatin1String("tamra-cli") ? HeldByCommandLine : HeldByWindow;
}

bool TDataFolderLock::removeDeadHoldersLock()
{
    // Under the guard of Qt's own takeover, and looked at again under it, so that of two takeovers at
    // once the later one never removes the fresh lock of the earlier.
    QLockFile guard(m_path + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0))
        return false;
    const std::optional<THolder> holder = ReadHolder(*m_file);
    return holder && ProvablyDead(*holder) && QFile::remove(m_path);
}

bool TDataFolderLock::isLocked() const
{
    return m_file->isLocked();
}

QString TDataFolderLock::refusal() const
{
    switch (m_result) {
    case Locked:
        return {};
    case HeldByWindow:
        return QStringLiteral("Tamra Combinations is running; close it first");
    case HeldByCommandLine:
        return QStringLiteral("tamra-cli is writing to this data folder; try again when it has finished");
    case Damaged:
        return QStringLiteral("The lock file %1 is damaged: remove it, unless Tamra Combinations or "
                              "tamra-cli is running")
            .arg(m_path);
    case NotAFile:
        return QStringLiteral("The lock file %1 is not a regular file: remove it").arg(m_path);
    case Failed:
        break;
    }
    return QStringLiteral("Cannot lock %1").arg(m_path);
}

QString TDataFolderLock::LockFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("tamra.lock");
}
