// SPDX-License-Identifier: GPL-3.0-or-later
// GLib's headers use "signals" as a name, which Qt defines as a keyword: they come first.
#include <atspi/atspi-constants.h>
#include <gio/gio.h>
#include <unistd.h>
#undef signals

#include "platform/accessibility/accessibility_focus.h"

#include <QMetaObject>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane {
namespace {

// How long one call may wait on an application or the bus before it counts as failed.
constexpr int kCallTimeoutMs = 1500;
// Registering with a registry that is still being started (D-Bus activation on a loaded machine).
constexpr int kSetUpTimeoutMs = 15000;
// A bus whose name is owned but that could not be joined is tried again after
// 1 s, then twice as long each time, up to 30 s. A bus with no owner is not
// looked for: its name appearing on the session bus wakes the thread.
constexpr guint kFirstRetryMs = 1000;
constexpr guint kLongestRetryMs = 30000;

const char* const kNoSessionBus = "No desktop session bus (D-Bus), so no accessibility bus";
const char* const kNoAccessibilityBus =
    "No accessibility bus on this desktop (at-spi2-core, org.a11y.Bus, is not running)";
const char* const kBusGone = "The accessibility bus went away";

// The AT-SPI names on the accessibility bus (at-spi2-core's D-Bus interfaces).
const char* const kRegistryName = "org.a11y.atspi.Registry";
const char* const kRegistryPath = "/org/a11y/atspi/registry";
const char* const kRegistryInterface = "org.a11y.atspi.Registry";
const char* const kObjectEvents = "org.a11y.atspi.Event.Object";
const char* const kAccessibleInterface = "org.a11y.atspi.Accessible";
const char* const kComponentInterface = "org.a11y.atspi.Component";
const char* const kFocusEvent = "object:state-changed:focused";

bool isTextRole(guint role) {
    switch (role) {
    case ATSPI_ROLE_TERMINAL:
    case ATSPI_ROLE_PASSWORD_TEXT: return true;
    default: return false;
    }
}

// AT-SPI states come as two 32-bit words, lowest states first.
bool hasState(const std::vector<guint32>& words, AtspiStateType state) {
    const auto bit = static_cast<std::size_t>(state);
    return bit / 32 < words.size() && (words[bit / 32] >> (bit % 32)) & 1U;
}

struct VariantDeleter {
    void operator()(GVariant* value) const {
        if (value) g_variant_unref(value);
    }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

}  // namespace

// Everything here runs on the watcher's own thread, except the constructor,
// post() and the destructor. It speaks AT-SPI's D-Bus interfaces through GDBus
// on a connection of its own: a lost bus is let go with that connection, and
// a restarted one joined on a fresh one (libatspi keeps process-wide state
// that does not survive its bus going away).
class AccessibilityFocusWatcher::Worker {
public:
    explicit Worker(AccessibilityFocusWatcher* owner) : owner_(owner) {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
    }

    ~Worker() {
        if (thread_.joinable()) {
            post([this] { g_main_loop_quit(loop_); });
            thread_.join();
        }
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    void start() {
        thread_ = std::thread([this] { run(); });
    }

    // Runs `job` on the thread's loop, from any thread, also before the loop
    // runs (g_main_context_invoke would run it at once on a caller that can
    // take the context). The job passes through a queue under our own lock,
    // which ThreadSanitizer sees, not GLib's, which it does not.
    void post(std::function<void()> job) {
        {
            const std::lock_guard lock(jobsMutex_);
            jobs_.push_back(std::move(job));
        }
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                static_cast<Worker*>(data)->runJobs();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(source, context_);
        g_source_unref(source);
    }

    void requestAccessibility() {
        post([this] {
            enableWanted_ = true;
            enableAccessibility();
        });
    }

private:
    void runJobs() {
        std::deque<std::function<void()>> jobs;
        {
            const std::lock_guard lock(jobsMutex_);
            jobs.swap(jobs_);
        }
        for (const std::function<void()>& job : jobs) job();
    }

    void run() {
        g_main_context_push_thread_default(context_);
        if (openSession()) {
            join(true);
            nameWatch_ =
                g_bus_watch_name_on_connection(session_, "org.a11y.Bus", G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               &Worker::onNameAppeared, &Worker::onNameVanished, this, nullptr);
        }
        g_main_loop_run(loop_);
        if (nameWatch_) g_bus_unwatch_name(nameWatch_);
        leaveBus();
        cancelRetry();
        if (session_) g_object_unref(session_);
        g_main_context_pop_thread_default(context_);
    }

    // Tells the GUI thread, once for each change.
    void report(bool available, const char* reason) {
        if (reported_ && available == reportedAvailable_ && reason == reportedReason_) return;
        reported_ = true;
        reportedAvailable_ = available;
        reportedReason_ = reason;
        owner_->queue({std::nullopt, available, reason});
    }

    bool openSession() {
        // A connection of our own: GLib's shared session connection would end
        // the program when the session bus goes.
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (address) {
            session_ = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, nullptr);
            g_free(address);
        }
        if (session_)
            g_dbus_connection_set_exit_on_close(session_, FALSE);
        else
            report(false, kNoSessionBus);
        return session_ != nullptr;
    }

    // One attempt at the accessibility bus; another follows later when it fails.
    // Only the first may start the bus: later ones join a bus someone else
    // started, and never bring back one that was stopped on purpose.
    void join(bool mayStartBus) {
        if (g_dbus_connection_is_closed(session_)) return report(false, kNoSessionBus);
        const char* problem = attach(mayStartBus);
        if (!problem) {
            retryMs_ = kFirstRetryMs;
            return report(true, "");
        }
        leaveBus();
        // Already told: the first reason stands (gone, or never there) while it is looked for.
        if (!reported_ || reportedAvailable_) report(false, problem);
        scheduleRetry();
    }

    const char* attach(bool mayStartBus) {
        const GDBusCallFlags flags = mayStartBus ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START;
        VariantPtr reply(g_dbus_connection_call_sync(session_, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                     "GetAddress", nullptr, G_VARIANT_TYPE("(s)"), flags,
                                                     kCallTimeoutMs * 2, nullptr, nullptr));
        if (!reply) return kNoAccessibilityBus;
        const gchar* address = nullptr;
        g_variant_get(reply.get(), "(&s)", &address);
        if (!address || !*address) return kNoAccessibilityBus;
        if (enableWanted_) enableAccessibility();

        bus_ =
            g_dbus_connection_new_for_address_sync(address,
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        if (!bus_) return kNoAccessibilityBus;
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
        // Told at once when the bus goes, on this thread (its default context).
        closedHandler_ = g_signal_connect(bus_, "closed", G_CALLBACK(&Worker::onBusClosed), this);
        focusSubscription_ =
            g_dbus_connection_signal_subscribe(bus_, nullptr, kObjectEvents, "StateChanged", nullptr, "focused",
                                               G_DBUS_SIGNAL_FLAGS_NONE, &Worker::onFocusEvent, this, nullptr);
        // Applications send only the events some listener has asked the
        // registry for. The registry may still be starting: only this thread waits.
        VariantPtr registered(g_dbus_connection_call_sync(bus_, kRegistryName, kRegistryPath, kRegistryInterface,
                                                          "RegisterEvent", g_variant_new("(s)", kFocusEvent), nullptr,
                                                          G_DBUS_CALL_FLAGS_NONE, kSetUpTimeoutMs, nullptr, nullptr));
        if (!registered) return kNoAccessibilityBus;
        return nullptr;
    }

    void leaveBus() {
        pending_.reset();
        if (!bus_) return;
        if (focusSubscription_) g_dbus_connection_signal_unsubscribe(bus_, focusSubscription_);
        if (closedHandler_) g_signal_handler_disconnect(bus_, closedHandler_);
        focusSubscription_ = 0;
        closedHandler_ = 0;
        // Closing tells the bus we are gone; its registry forgets our registration with us.
        g_dbus_connection_close(bus_, nullptr, nullptr, nullptr);
        g_object_unref(bus_);
        bus_ = nullptr;
    }

    void scheduleRetry() {
        // Nobody owns the name: nothing could be joined until someone does, and that is told.
        if (retry_ || nameOwner_ == NameOwner::None) return;
        retry_ = g_timeout_source_new(retryMs_);
        retryMs_ = std::min(retryMs_ * 2, kLongestRetryMs);
        g_source_set_callback(
            retry_,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Worker*>(data);
                self->retry_ = nullptr;
                self->join(false);
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(retry_, context_);
        g_source_unref(retry_);
    }

    void cancelRetry() {
        if (retry_) g_source_destroy(retry_);
        retry_ = nullptr;
    }

    static void onNameAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        auto* self = static_cast<Worker*>(data);
        const bool wasAway = self->nameOwner_ == NameOwner::None;
        self->nameOwner_ = NameOwner::Some;
        // A bus started again by someone else: joined now (the first join is still in hand otherwise).
        if (wasAway && !self->bus_) {
            self->cancelRetry();
            self->retryMs_ = kFirstRetryMs;
            self->join(false);
        }
    }

    static void onNameVanished(GDBusConnection*, const gchar*, gpointer data) {
        auto* self = static_cast<Worker*>(data);
        self->nameOwner_ = NameOwner::None;
        self->cancelRetry();
    }

    static void onBusClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
        auto* self = static_cast<Worker*>(data);
        self->leaveBus();
        self->report(false, kBusGone);
        self->scheduleRetry();
    }

    void enableAccessibility() {
        if (!session_) return;
        g_dbus_connection_call(session_, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                               g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
    }

    // The object that took the focus: who sent the event, and its path there.
    struct FocusedObject {
        std::string sender;
        std::string path;
    };

    static void onFocusEvent(GDBusConnection*, const gchar* sender, const gchar* path, const gchar*, const gchar*,
                             GVariant* parameters, gpointer data) {
        auto* self = static_cast<Worker*>(data);
        // The state's name, then 1 when it was gained, then what AT-SPI's
        // version adds ("(siiv(so))" or "(siiva{sv})").
        if (!sender || !path || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_TUPLE) ||
            g_variant_n_children(parameters) < 3)
            return;
        const VariantPtr detail(g_variant_get_child_value(parameters, 1));
        if (!g_variant_is_of_type(detail.get(), G_VARIANT_TYPE_INT32)) return;
        const gint32 gained = g_variant_get_int32(detail.get());
        if (gained != 1) return;
        // Only the latest focus matters: a burst keeps replacing it, and one
        // low-priority pass reads it once the burst has been taken in.
        self->pending_ = std::make_unique<FocusedObject>(FocusedObject{sender, path});
        if (self->readScheduled_) return;
        self->readScheduled_ = true;
        GSource* idle = g_idle_source_new();
        g_source_set_priority(idle, G_PRIORITY_LOW);
        g_source_set_callback(
            idle, [](gpointer d) -> gboolean { return static_cast<Worker*>(d)->readPending(); }, self, nullptr);
        g_source_attach(idle, self->context_);
        g_source_unref(idle);
    }

    // One call on the accessibility bus; null when it failed or timed out.
    VariantPtr call(const std::string& name, const std::string& path, const char* interface, const char* method,
                    GVariant* arguments, const char* replyType) {
        if (!bus_) {
            if (arguments) g_variant_unref(g_variant_ref_sink(arguments));
            return nullptr;
        }
        return VariantPtr(g_dbus_connection_call_sync(bus_, name.c_str(), path.c_str(), interface, method, arguments,
                                                      G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                      kCallTimeoutMs, nullptr, nullptr));
    }

    gboolean readPending() {
        readScheduled_ = false;
        const std::unique_ptr<FocusedObject> object = std::move(pending_);
        if (!object) return G_SOURCE_REMOVE;
        FocusReport focus;
        // An object that went away before it could be read answers nothing: nothing to report.
        const VariantPtr pid = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetConnectionUnixProcessID", g_variant_new("(s)", object->sender.c_str()), "(u)");
        if (!pid) return G_SOURCE_REMOVE;
        guint32 processId = 0;
        g_variant_get(pid.get(), "(u)", &processId);
        focus.ownProcess = processId == static_cast<guint32>(getpid());
        // The keyboard's own windows are not asked about: only that it was them matters.
        if (!focus.ownProcess) {
            const VariantPtr role = call(object->sender, object->path, kAccessibleInterface, "GetRole", nullptr, "(u)");
            const VariantPtr state =
                call(object->sender, object->path, kAccessibleInterface, "GetState", nullptr, "(au)");
            if (!role || !state) return G_SOURCE_REMOVE;
            guint32 roleValue = 0;
            g_variant_get(role.get(), "(u)", &roleValue);
            std::vector<guint32> states;
            GVariantIter* words = nullptr;
            g_variant_get(state.get(), "(au)", &words);
            for (guint32 word = 0; g_variant_iter_next(words, "u", &word);) states.push_back(word);
            g_variant_iter_free(words);
            if (!hasState(states, ATSPI_STATE_FOCUSED)) return G_SOURCE_REMOVE;
            focus.password = roleValue == ATSPI_ROLE_PASSWORD_TEXT;
            focus.editableText = isTextRole(roleValue) || hasState(states, ATSPI_STATE_EDITABLE);
            if (focus.editableText) focus.extents = extentsOf(*object);
        }
        // A newer focus that came in meanwhile wins; this one is stale.
        if (pending_) return G_SOURCE_REMOVE;
        owner_->queue({focus, true, {}});
        return G_SOURCE_REMOVE;
    }

    std::optional<ScreenRect> extentsOf(const FocusedObject& object) {
        const VariantPtr extents =
            call(object.sender, object.path, kComponentInterface, "GetExtents",
                 g_variant_new("(u)", static_cast<guint32>(ATSPI_COORD_TYPE_SCREEN)), "((iiii))");
        if (!extents) return std::nullopt;
        ScreenRect rect;
        g_variant_get(extents.get(), "((iiii))", &rect.x, &rect.y, &rect.width, &rect.height);
        return rect;
    }

    AccessibilityFocusWatcher* owner_;
    std::mutex jobsMutex_;
    std::deque<std::function<void()>> jobs_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* session_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    guint focusSubscription_ = 0;
    gulong closedHandler_ = 0;
    GSource* retry_ = nullptr;
    guint retryMs_ = kFirstRetryMs;
    // Who owns org.a11y.Bus on the session bus, as its watch last told.
    enum class NameOwner { Unknown, None, Some };
    NameOwner nameOwner_ = NameOwner::Unknown;
    guint nameWatch_ = 0;
    std::unique_ptr<FocusedObject> pending_;
    bool readScheduled_ = false;
    bool enableWanted_ = false;
    bool reported_ = false;
    bool reportedAvailable_ = false;
    std::string reportedReason_;
};

AccessibilityFocusWatcher::AccessibilityFocusWatcher(QObject* parent)
    : QObject(parent), worker_(std::make_unique<Worker>(this)) {}

AccessibilityFocusWatcher::~AccessibilityFocusWatcher() = default;

void AccessibilityFocusWatcher::start() { worker_->start(); }

void AccessibilityFocusWatcher::requestAccessibility() { worker_->requestAccessibility(); }

void AccessibilityFocusWatcher::queue(Report report) {
    bool wasEmpty = false;
    {
        const std::lock_guard lock(reportsMutex_);
        wasEmpty = reports_.empty();
        reports_.push_back(std::move(report));
    }
    // Named, not a functor: nothing made on this thread is read on the GUI
    // thread but through the queue and its lock.
    if (wasEmpty) QMetaObject::invokeMethod(this, "takeReports", Qt::QueuedConnection);
}

void AccessibilityFocusWatcher::takeReports() {
    std::deque<Report> reports;
    {
        const std::lock_guard lock(reportsMutex_);
        reports.swap(reports_);
    }
    for (const Report& report : reports) {
        if (report.focus)
            emit focusChanged(*report.focus);
        else
            setStatus(report.available ? Status::Available : Status::Unavailable,
                      QString::fromStdString(report.reason));
    }
}

void AccessibilityFocusWatcher::setStatus(Status status, const QString& reason) {
    status_ = status;
    reason_ = reason;
    emit availabilityChanged(status == Status::Available, reason);
}

}  // namespace quorvane
