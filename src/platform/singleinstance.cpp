#include "singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <unistd.h>

namespace {

// A lock older than this whose holder does not hold it any more (the PID was reused) is removed;
// a live holder keeps its lock whatever its age, because QLockFile cannot take a held file lock.
constexpr int kStaleLockMs = 10000;
// How long a later copy keeps trying to reach the first one before it gives up and ends anyway.
constexpr int kHandOverMs = 5000;
constexpr int kRetryMs = 100;
constexpr int kReplyMs = 3000;
// A command line larger than this is not a command line.
constexpr quint32 kMaxMessage = 1 << 20;
const QByteArray kReply = QByteArrayLiteral("raised\n");

// The per-user runtime folder; the shared temporary folder with the user's id in the names otherwise,
// so that two users of one executable do not meet.
QString GuardBasePath(const QString& key)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QLatin1Char('/') + key;
    return QDir::tempPath() + QLatin1Char('/') + key + QStringLiteral("-u") + QString::number(getuid());
}

QByteArray EncodeCommandLine(const QStringList& arguments)
{
    const QByteArray payload = arguments.join(QChar(0)).toUtf8();
    QByteArray message(4, '\0');
    qToBigEndian(static_cast<quint32>(payload.size()), message.data());
    return message + payload;
}

} // namespace

struct TSingleInstanceGuard::Data
{
    QString key;
    QString socketPath;
    QLockFile lock;
    QLocalServer* server = nullptr;
    QPointer<QWidget> window;

    explicit Data(const QString& guardKey)
        : key(guardKey), socketPath(GuardBasePath(guardKey)),
          lock(GuardBasePath(guardKey) + QStringLiteral(".lock"))
    {
        lock.setStaleLockTime(kStaleLockMs);
    }
};

TSingleInstanceGuard::TSingleInstanceGuard(const QString& executablePath, QObject* parent)
    : QObject(parent), d(std::make_unique<Data>(KeyFor(executablePath)))
{
}

TSingleInstanceGuard::~TSingleInstanceGuard()
{
    if (d->server)
        d->server->close();
}

QString TSingleInstanceGuard::KeyFor(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(path.toCaseFolded().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("tamra-") + QString::fromLatin1(digest.toHex());
}

void TSingleInstanceGuard::setMainWindow(QWidget* window)
{
    d->window = window;
}

bool TSingleInstanceGuard::becomePrimary()
{
    if (d->server)
        return true;

    const QDeadlineTimer deadline(kHandOverMs);
    for (;;) {
        if (d->lock.tryLock(0)) {
            // Holding the lock, any socket left under the name belongs to a copy that crashed.
            QLocalServer::removeServer(d->socketPath);
            d->server = new QLocalServer(this);
            d->server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!d->server->listen(d->socketPath))
                qWarning("Single-instance guard: cannot listen on %s: %s", qPrintable(d->socketPath),
                         qPrintable(d->server->errorString()));
            connect(d->server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* socket = d->server->nextPendingConnection()) {
                    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                        if (socket->bytesAvailable() < 4)
                            return;
                        const quint32 size = qFromBigEndian<quint32>(socket->peek(4).constData());
                        if (size > kMaxMessage) {
                            socket->abort();
                            return;
                        }
                        if (socket->bytesAvailable() < 4 + qint64(size))
                            return;
                        socket->read(4);
                        const QString joined = QString::fromUtf8(socket->read(size));
                        const QStringList arguments =
                            joined.isEmpty() ? QStringList() : joined.split(QChar(0));
                        if (QWidget* window = d->window) {
                            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) |
                                                   Qt::WindowActive);
                            window->show();
                            window->raise();
                            window->activateWindow();
                        }
                        // An open modal dialog must not end up behind the window it belongs to.
                        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != d->window) {
                            modal->raise();
                            modal->activateWindow();
                        }
                        // Answered before the signal, so that a slot that takes its time does not
                        // keep the later copy waiting.
                        socket->write(kReply);
                        socket->flush();
                        socket->disconnectFromServer();
                        emit commandLineReceived(arguments);
                    });
                }
            });
            return true;
        }
        if (d->lock.error() != QLockFile::LockFailedError) {
            // The folder cannot hold the lock; refusing to start over that would help nobody.
            qWarning("Single-instance guard: cannot create %s",
                     qPrintable(d->socketPath + QStringLiteral(".lock")));
            return true;
        }

        // A live copy holds the lock; it may not be listening yet, or may just be ending.
        QLocalSocket socket;
        socket.connectToServer(d->socketPath);
        if (socket.waitForConnected(kRetryMs * 5)) {
            socket.write(EncodeCommandLine(QCoreApplication::arguments()));
            QByteArray reply;
            const QDeadlineTimer replyDeadline(kReplyMs);
            while (!reply.endsWith('\n') && !replyDeadline.hasExpired() &&
                   socket.state() == QLocalSocket::ConnectedState) {
                if (socket.bytesToWrite() > 0)
                    socket.waitForBytesWritten(kRetryMs);
                else
                    socket.waitForReadyRead(kRetryMs);
                reply += socket.readAll();
            }
            reply += socket.readAll();
            if (reply == kReply)
                return false;
        }
        if (deadline.hasExpired()) {
            qWarning("Single-instance guard: another copy runs but does not answer");
            return false;
        }
        QThread::msleep(kRetryMs);
    }
}
