#pragma once

#include <QString>
#include <memory>

class QLockFile;

// A lock file in the data folder that the window holds while it runs, and an import while it writes.
// The window keeps the history in memory and writes it at its own times, so nothing else may write
// the same files beside it. A lock left behind by a process that died is taken over.
class TDataFolderLock
{
public:
    explicit TDataFolderLock(const QString& dataFolder);
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock&) = delete;
    TDataFolderLock& operator=(const TDataFolderLock&) = delete;

    enum Result
    {
        Locked,
        HeldByWindow,
        HeldByCommandLine,
        Damaged,  // a lock file that names no holder
        NotAFile, // a link, a folder, a pipe or a device in the lock file's place
        Failed,   // the folder is missing or cannot be written
    };
    // Takes the lock, waiting up to timeoutMs for another holder to let go.
    Result tryLock(int timeoutMs = 0);
    bool isLocked() const;
    // Why the last tryLock did not take the lock, as the user is told.
    QString refusal() const;

    static QString LockFilePath(const QString& dataFolder);

private:
    Result attempt();
    bool removeDeadHoldersLock();

    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    Result m_result = Failed;
    bool m_heldByThisProcess = false;
};
