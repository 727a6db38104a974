// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One keyboard per user and display: the first copy listens on a local socket
// named for both; a later start asks it to show itself and ends.
#include <sys/types.h>

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "app/local_socket.h"

class QSocketNotifier;

namespace quorvane {

// ":0", ":0.0" and "unix:0" are one X server; "host:10" is another.
QString displayKey(const QString& display);

// The server's full path for a user on a display, inside folder.
QString instanceSocketPath(const QString& folder, const QString& user, const QString& display);

// $XDG_RUNTIME_DIR, else /tmp/quorvane-<uid> made private to the user.
// Empty when neither can be used safely (the /tmp folder belongs to someone
// else, is a link, or others can read it).
QString instanceSocketFolder();

// Makes folder (mode 0700) unless it exists; true only when it is then a real
// folder (not a link) owned by this user that nobody else can enter.
bool isPrivateFolder(const QString& folder);

// The socket for the user running this program on display; empty without a usable folder.
QString defaultInstanceSocketPath(const QString& display);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,        // this copy now listens: run
        HandedOver,   // a running copy was asked to show itself and answered: end
        NoAnswer,     // a running copy took the request but never answered
        Unavailable,  // no socket could be made here: run without the guard
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    // Removes the socket, unless another copy has put its own in its place.
    ~SingleInstance() override;

    // Blocks for at most about twice the timeout.
    Claim claim(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // Why the last claim was NoAnswer or Unavailable.
    QString problem() const { return problem_; }
    const QString& socketPath() const { return path_; }

signals:
    // Another start asked for the keyboard on this display.
    void showRequested();

private:
    Claim handOver(std::chrono::milliseconds timeout);
    Claim listen();
    void onNewConnection();

    QString path_;
    QString problem_;
    FileDescriptor listener_;
    std::unique_ptr<QSocketNotifier> incoming_;  // on listener_; goes before it
    ino_t socketNode_ = 0;                       // the socket file listener_ made
};

}  // namespace quorvane
