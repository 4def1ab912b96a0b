#include "desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

QUrl PageUrl(const QString& fileOrUrl)
{
    if (QDir::isAbsolutePath(fileOrUrl))
        return QUrl::fromLocalFile(fileOrUrl);
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
    return url;
}

} // namespace

bool OpenWithDefaultProgram(const QString& fileOrUrl)
{
    return QDesktopServices::openUrl(PageUrl(fileOrUrl));
}

void OpenPage(const QString& pathOrUrl, QObject* context, std::function<void(bool opened)> done)
{
    // Qt starts the desktop's opener and reports success as soon as it runs, although the opener may
    // then find no browser; its exit code tells.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        done(OpenWithDefaultProgram(pathOrUrl));
        return;
    }
    auto* process = new QProcess(context);
    const auto finish = [process, done](bool opened) {
        process->disconnect();
        process->deleteLater();
        done(opened);
    };
    QObject::connect(process, &QProcess::finished, context, [finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    // Through a shell that waits for the opener in the background: when the program ends first, only
    // the shell is stopped, never the browser that the opener started.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QUrl url = PageUrl(pathOrUrl);
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" & wait $!"), opener,
                    url.isLocalFile() ? url.toLocalFile() : url.toString()});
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
