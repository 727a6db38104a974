// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listens to the desktop's accessibility bus (AT-SPI) for the object taking
// the focus, and reports it on the GUI thread. It runs on a thread of its own
// with its own GLib main loop: its calls block on the application they ask,
// and a slow or dead application must never freeze the keys. Bursts of focus
// changes are coalesced to the latest one. A bus that goes away is looked
// for again, with a growing pause, and joined when it is back.
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/focus_report.h"

namespace quorvane {

class AccessibilityFocusWatcher : public QObject {
    Q_OBJECT
public:
    enum class Status { Starting, Available, Unavailable };

    explicit AccessibilityFocusWatcher(QObject* parent = nullptr);
    // Stops the thread; waits at most for one call in flight to time out.
    ~AccessibilityFocusWatcher() override;

    // Connects to the bus on the thread; availabilityChanged tells how that went.
    void start();
    // Asks the session to turn accessibility on (org.a11y.Status IsEnabled),
    // as assistive tools do, so that applications report their fields.
    void requestAccessibility();

    Status status() const { return status_; }
    // Why there is no bus, for the user; empty while there is one.
    QString reason() const { return reason_; }

signals:
    void availabilityChanged(bool available, const QString& reason);
    void focusChanged(const quorvane::FocusReport& focus);

private slots:
    // On the GUI thread: what the thread queued since, in order.
    void takeReports();

private:
    class Worker;
    // What the thread tells: a focus, or whether there is a bus (and why not).
    struct Report {
        std::optional<FocusReport> focus;
        bool available = false;
        std::string reason;
    };
    // From the thread: queued under the lock; the GUI thread is woken when the queue was empty.
    void queue(Report report);
    void setStatus(Status status, const QString& reason);

    // Declared before the thread, so that they outlive it.
    std::mutex reportsMutex_;
    std::deque<Report> reports_;
    std::unique_ptr<Worker> worker_;
    Status status_ = Status::Starting;
    QString reason_;
};

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::FocusReport)
