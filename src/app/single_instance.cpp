// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <cerrno>

namespace quorvane {
namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
// A request is one short line; anything longer is not from this program.
constexpr qsizetype kLongestRequest = 64;
// What one wake-up reads at most, so that a sender that never stops cannot hold the program.
constexpr qsizetype kLongestBuffered = 64 * 1024;

bool isDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool isSafeInFileName(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' ||
           c == u'-';
}

// Every character that is not safe in a file name becomes one '_'.
QString safeFileName(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSafeInFileName(c.unicode())) {
            safe += c;
            continue;
        }
        safe += QLatin1Char('_');
        // A character outside the basic plane is two UTF-16 units but one character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    }
    return safe;
}

// One later start connected to the running copy: answers each "show" line it sends.
class ShowRequests : public QObject {
public:
    ShowRequests(FileDescriptor socket, SingleInstance* instance)
        : QObject(instance), socket_(std::move(socket)), notifier_(socket_.get(), QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this, instance] { read(instance); });
    }

private:
    void read(SingleInstance* instance) {
        // All that has come first, then whole lines: a long line is skipped, as
        // long as it arrives at once.
        bool open = true;
        char chunk[256];
        while (pending_.size() <= kLongestBuffered) {
            const ssize_t got = recv(socket_.get(), chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (got <= 0) {
                open = false;
                break;
            }
            pending_.append(chunk, got);
        }
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const bool show = pending_.first(end + 1) == kShowRequest;
            pending_.remove(0, end + 1);
            if (!show) continue;
            emit instance->showRequested();
            sendBytes(socket_.get(), kShownAnswer);
        }
        if (open && pending_.size() <= kLongestRequest) return;
        // Hung up, or not one of ours: close now, not when the object goes.
        notifier_.setEnabled(false);
        socket_ = FileDescriptor();
        deleteLater();
    }

    FileDescriptor socket_;
    QSocketNotifier notifier_;
    QByteArray pending_;  // the start of a line not yet complete
};

}  // namespace

QString displayKey(const QString& display) {
    // [host]:number[.screen]; the screen does not make another server.
    QString key = display;
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && !display.contains(QLatin1Char('\n'))) {
        const QStringView host = QStringView(display).first(colon);
        const QStringView server = QStringView(display).sliced(colon + 1);
        const qsizetype dot = server.indexOf(QLatin1Char('.'));
        const QStringView number = dot < 0 ? server : server.first(dot);
        const bool screenOk = dot < 0 || isDigits(server.sliced(dot + 1));
        if (isDigits(number) && screenOk) {
            const bool local = host.isEmpty() || host == QLatin1String("unix");
            key = local ? number.toString() : host.toString() + QLatin1Char('-') + number.toString();
        }
    }
    return safeFileName(key);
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

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (!listener_.isValid()) return;
    const QByteArray name = QFile::encodeName(path_);
    struct stat info {};
    if (lstat(name.constData(), &info) == 0 && info.st_ino == socketNode_) unlink(name.constData());
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds timeout) {
    problem_.clear();
    if (listener_.isValid()) return Claim::First;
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
    const LocalConnection connection = connectLocal(path_, timeout);
    switch (connection.outcome) {
    // Nothing there, or a socket file left by a copy that crashed: ours to take.
    case LocalConnection::Outcome::NobodyListens: return Claim::First;
    case LocalConnection::Outcome::Failed: problem_ = connection.problem; return Claim::Unavailable;
    case LocalConnection::Outcome::Connected: break;
    }
    sendBytes(connection.socket.get(), kShowRequest);
    if (readFirstLine(connection.socket.get(), timeout) == kShownAnswer) return Claim::HandedOver;
    problem_ = QStringLiteral("Quorvane already runs on this display but did not answer");
    return Claim::NoAnswer;
}

SingleInstance::Claim SingleInstance::listen() {
    LocalListener listener = listenLocal(path_);
    if (!listener.socket.isValid()) {
        problem_ = listener.problem;
        return Claim::Unavailable;
    }
    struct stat info {};
    if (lstat(QFile::encodeName(path_).constData(), &info) == 0) socketNode_ = info.st_ino;
    listener_ = std::move(listener.socket);
    incoming_ = std::make_unique<QSocketNotifier>(listener_.get(), QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
    return Claim::First;
}

void SingleInstance::onNewConnection() {
    for (;;) {
        FileDescriptor socket(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (socket.isValid()) {
            new ShowRequests(std::move(socket), this);  // owned by this; deletes itself when the start hangs up
            continue;
        }
        if (errno != EINTR) return;
    }
}

}  // namespace quorvane
