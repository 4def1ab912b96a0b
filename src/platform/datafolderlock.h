#pragma once

#include <QString>
#include <memory>

class QLockFile;

// A lock file in the data folder that the window holds while it runs. The window keeps the history
// in memory and writes it at its own times, so a tool that writes the same files must not run beside
// it. A lock left behind by a process that died is taken over.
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
        HeldByAnother,
        Failed, // the folder is missing or cannot be written
    };
    // Takes the lock, waiting up to timeoutMs for another holder to let go.
    Result tryLock(int timeoutMs = 0);
    bool isLocked() const;

    static QString LockFilePath(const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> m_file;
};
