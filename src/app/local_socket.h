// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unix-domain stream sockets in plain POSIX calls. Qt's local sockets live in
// its network module, which would load Kerberos, proxy and resolver libraries
// at every start for one short message.
#include <QByteArray>
#include <QString>
#include <chrono>

namespace quorvane {

// Owns one file descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool isValid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The longest socket path, in bytes, that the system can bind or connect to.
int longestSocketPath();

struct LocalConnection {
    enum class Outcome {
        Connected,
        NobodyListens,  // no socket file, or one that nobody accepts on (left by a crash)
        Failed,         // see problem
    };
    Outcome outcome = Outcome::Failed;
    FileDescriptor socket;  // non-blocking; valid when Connected
    QString problem;
};

// Connects to path, waiting at most timeout while the listener's queue is full.
LocalConnection connectLocal(const QString& path, std::chrono::milliseconds timeout);

struct LocalListener {
    FileDescriptor socket;  // non-blocking; invalid on failure
    QString problem;
};

// Replaces whatever is at path with a socket that only this user may use, and listens on it.
LocalListener listenLocal(const QString& path);

// Sends all of data on a socket whose peer may be gone; false if it could not.
bool sendBytes(int fd, const QByteArray& data);

// Reads from a non-blocking socket until a first line is complete, the peer
// closes or timeout passes; returns what came, the line with its '\n'.
QByteArray readFirstLine(int fd, std::chrono::milliseconds timeout);

}  // namespace quorvane
