#include "app/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>

namespace quorvane {
namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
// A request is one short line; anything longer is not from this program.
constexpr qint64 kLongestRequest = 64;

}  // namespace

QString displayKey(const QString& display) {
    // [host]:number[.screen]; the screen does not make another server.
    static const QRegularExpression kDisplay(QStringLiteral(R"(^(.*):(\d+)(\.\d+)?$)"));
    const QRegularExpressionMatch match = kDisplay.match(display);
    QString key;
    if (match.hasMatch()) {
        const QString host = match.captured(1);
        const bool local = host.isEmpty() || host == QLatin1String("unix");
        key = local ? match.captured(2) : host + QLatin1Char('-') + match.captured(2);
    } else {
        key = display;
    }
    // Only characters that are safe in a file name.
    static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return key.replace(kUnsafe, QStringLiteral("_"));
}

QString instanceSocketPath(const QString& folder, const QString& user, const QString& display) {
    return folder + QStringLiteral("/quorvane-") + user + QStringLiteral("-display-") + displayKey(display);
}

QString instanceSocketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime;

    // Anyone can make a folder under /tmp: use it only if it is ours and private.
    const QString folder = QStringLiteral("/tmp/quorvane-%1").arg(getuid());
    return isPrivateFolder(folder) ? folder : QString();
}

bool isPrivateFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    mkdir(name.constData(), 0700);  // may exist already; checked next
    struct stat info {};
    if (lstat(name.constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

QString defaultInstanceSocketPath(const QString& display) {
    const QString folder = instanceSocketFolder();
    if (folder.isEmpty()) return {};
    return instanceSocketPath(folder, QString::number(getuid()), display);
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds timeout) {
    problem_.clear();
    if (server_.isListening()) return Claim::First;
    // Two copies started together must not both find no server, and the second
    // then remove the first one's socket: the lock makes the check and the listen one step.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(static_cast<int>(timeout.count()))) {
        if (lock.error() != QLockFile::LockFailedError) {
            problem_ = QStringLiteral("cannot make %1").arg(path_ + QStringLiteral(".lock"));
            return Claim::Unavailable;
        }
        problem_ = QStringLiteral("another start of Quorvane on this display is still under way");
        return Claim::NoAnswer;
    }
    const Claim handed = handOver(timeout);
    if (handed != Claim::First) return handed;
    return listen();
}

SingleInstance::Claim SingleInstance::handOver(std::chrono::milliseconds timeout) {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(static_cast<int>(timeout.count()))) {
        // Nothing there, or a socket file left by a copy that crashed: ours to take.
        if (socket.error() == QLocalSocket::ServerNotFoundError ||
            socket.error() == QLocalSocket::ConnectionRefusedError)
            return Claim::First;
        problem_ = socket.errorString();
        return Claim::Unavailable;
    }
    socket.write(kShowRequest);
    const QDeadlineTimer deadline(timeout);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    if (socket.canReadLine() && socket.readLine() == kShownAnswer) return Claim::HandedOver;
    problem_ = QStringLiteral("Quorvane already runs on this display but did not answer");
    return Claim::NoAnswer;
}

SingleInstance::Claim SingleInstance::listen() {
    QLocalServer::removeServer(path_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(path_)) return Claim::First;
    problem_ = server_.errorString();
    return Claim::Unavailable;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() != kShowRequest) continue;
                emit showRequested();
                socket->write(kShownAnswer);
                socket->flush();
            }
            if (socket->bytesAvailable() > kLongestRequest) socket->abort();
        });
    }
}

}  // namespace quorvane
