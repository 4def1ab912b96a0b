#include "desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void OpenWithDefaultProgram(const QString& fileOrUrl)
{
    QUrl url;
    if (QDir::isAbsolutePath(fileOrUrl)) {
        url = QUrl::fromLocalFile(fileOrUrl);
    } else {
        url = QUrl(fileOrUrl, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative())
            url = QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
    }
    // Nothing is reported when no program takes it.
    QDesktopServices::openUrl(url);
}

QString LocalHelpFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/html");
}

bool LocalHelpAvailable()
{
    return QFileInfo(LocalHelpFolder()).isDir();
}

QString LocalHelpIndex()
{
    return LocalHelpFolder() + QStringLiteral("/index.html");
}

QString MakerSiteUrl()
{
    return QStringLiteral("http://www.brevadi.com/");
}

QString OnlineManualUrl()
{
    return QStringLiteral("http://www.brevadi.com/manual/tamra/index.html");
}
