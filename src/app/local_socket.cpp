// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace quorvane {
namespace {

using Clock = std::chrono::steady_clock;

// Enough for every start that comes while the running copy is busy.
constexpr int kWaitingConnections = 16;
// How often a connect is tried again while the listener's queue is full.
constexpr std::chrono::milliseconds kConnectRetry{10};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A path that does not fit is refused rather than cut short: a shortened name
// would be another socket.
std::optional<sockaddr_un> socketAddress(const QString& path) {
    // The limit counts encoded bytes, not characters: in a UTF-8 locale "é" takes two.
    const QByteArray name = QFile::encodeName(path);
    // Zeroing the whole structure also ends the name: the copy below brings no terminating zero,
    // and the length check leaves at least one byte for it.
    sockaddr_un address{};
    if (name.isEmpty() || name.size() > longestSocketPath()) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

QString tooLong(const QString& path) {
    return QStringLiteral("the socket path %1 is longer than the %2 bytes a socket name can hold")
        .arg(path)
        .arg(longestSocketPath());
}

int remainingMilliseconds(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped because poll takes a negative timeout as "wait for ever". Fractions are cut off, so
    // with 0.7 ms left this gives 0 and poll only looks, without waiting.
    return static_cast<int>(std::max<decltype(left)>(0, left));
}

// A fresh socket and the address of path, or why there are none.
struct SocketFor {
    sockaddr_un address{};
    // Closed with this structure unless moved out, which is how the early returns of connectLocal
    // and listenLocal release it.
    FileDescriptor socket;
    QString problem;
};

// Callers test problem alone: empty means that both address and socket can be used.
SocketFor socketFor(const QString& path) {
    SocketFor result;
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address) {
        result.problem = tooLong(path);
        return result;
    }
    result.address = *address;
    // Non-blocking, so that connect reports a full queue as EAGAIN instead of waiting past
    // connectLocal's deadline. Close-on-exec keeps the descriptor out of programs started from
    // this one.
    result.socket = FileDescriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!result.socket.isValid()) result.problem = QStringLiteral("cannot make a socket: %1").arg(systemError(errno));
    return result;
}

}  // namespace

// The source is left at -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
}

// One byte is kept for the terminating zero: on Linux sun_path has 108 bytes, so a path may have
// 107.
int longestSocketPath() { return static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1; }

LocalConnection connectLocal(const QString& path, std::chrono::milliseconds timeout) {
    LocalConnection result;
    SocketFor made = socketFor(path);
    if (!made.problem.isEmpty()) {
        result.problem = made.problem;
        return result;
    }
    const auto deadline = Clock::now() + timeout;
    // At least one attempt is made, even with a timeout of zero. The deadline is looked at only
    // before a pause: with 25 ms, attempts fall at about 0, 10, 20 and 30 ms, and the last one
    // reports the timeout.
    for (;;) {
        if (::connect(made.socket.get(), reinterpret_cast<const sockaddr*>(&made.address), sizeof made.address) == 0) {
            result.outcome = LocalConnection::Outcome::Connected;
            result.socket = std::move(made.socket);
            return result;
        }
        const int error = errno;
        if (error == EINTR) continue;
        // ENOENT: no file at path. ECONNREFUSED: a socket file whose listener is gone. Neither
        // counts as a failure, so problem stays empty.
        if (error == ENOENT || error == ECONNREFUSED) {
            result.outcome = LocalConnection::Outcome::NobodyListens;
            return result;
        }
        // A full queue: the running copy is busy with other starts.
        if (error == EAGAIN && Clock::now() < deadline) {
            std::this_thread::sleep_for(kConnectRetry);
            continue;
        }
        result.problem = error == EAGAIN ? QStringLiteral("connecting to %1 timed out").arg(path)
                                         : QStringLiteral("cannot connect to %1: %2").arg(path, systemError(error));
        return result;
    }
}

LocalListener listenLocal(const QString& path) {
    LocalListener result;
    SocketFor made = socketFor(path);
    if (!made.problem.isEmpty()) {
        result.problem = made.problem;
        return result;
    }
    // bind fails with EADDRINUSE while a file of that name exists. The result is ignored, since
    // having nothing to remove is normal. Whether another process still listens there isn't
    // checked, so callers find that out first, with connectLocal.
    unlink(made.address.sun_path);
    if (bind(made.socket.get(), reinterpret_cast<const sockaddr*>(&made.address), sizeof made.address) != 0) {
        result.problem = QStringLiteral("cannot make the socket %1: %2").arg(path, systemError(errno));
        return result;
    }
    // Before listen, so nobody else can connect in between.
    if (chmod(made.address.sun_path, S_IRWXU) != 0 || ::listen(made.socket.get(), kWaitingConnections) != 0) {
        // The message is built before unlink, which could overwrite errno. From bind onwards the
        // file exists, so this exit has to remove it, unlike the one above.
        result.problem = QStringLiteral("cannot listen on %1: %2").arg(path, systemError(errno));
        unlink(made.address.sun_path);
        return result;
    }
    result.socket = std::move(made.socket);
    return result;
}

// send may take only part: of 10 bytes it may accept 4, and the next round offers the other 6. On
// a non-blocking socket a full buffer also ends in false, by which time the peer may already have
// some of the data. Empty data succeeds without a call.
bool sendBytes(int fd, const QByteArray& data) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL: a peer that has gone must not end this program with SIGPIPE.
        const ssize_t done =
            send(fd, data.constData() + sent, static_cast<std::size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        sent += done;
    }
    return true;
}

QByteArray readFirstLine(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    QByteArray received;
    while (!received.contains('\n')) {
        pollfd wait{fd, POLLIN, 0};
        // The time left is worked out anew each round, so signals and small pieces of data don't
        // stretch the total wait.
        const int ready = poll(&wait, 1, remainingMilliseconds(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[64];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        // Readiness is only a hint; when nothing can be read after all, the loop goes back to poll
        // under the same deadline.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) break;
        received.append(chunk, got);
    }
    const qsizetype end = received.indexOf('\n');
    // A missing '\n' at the end tells the caller that the line was cut off by a timeout, an error
    // or the peer closing. Bytes after the '\n' are dropped, though already taken from the socket:
    // "show\nabc" gives "show\n".
    return end < 0 ? received : received.left(end + 1);
}

}  // namespace quorvane
