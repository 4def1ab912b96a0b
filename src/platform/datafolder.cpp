#include "datafolder.h"

#include <QDir>
#include <QStandardPaths>

QString DataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QStringLiteral("/Tamra/");
    // Without a base the path would sit at the root of the file system: leave it uncreated, and the
    // first write reports the failure.
    if (!base.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString LedgerFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("tamra.db");
}
