// SPDX-License-Identifier: GPL-3.0-or-later
// GLib's headers use "signals" as a name, which Qt defines as a keyword: they come first.
#include <atspi/atspi.h>
#include <gio/gio.h>
#include <unistd.h>
#undef signals

#include "platform/accessibility_focus.h"

#include <QMetaObject>
#include <cstdlib>
#include <thread>

namespace quorvane {
namespace {

// How long one call may wait on an application or the bus before it counts as failed.
constexpr int kCallTimeoutMs = 1500;
constexpr int kSetUpTimeoutMs = 15000;
// How often the thread checks that the accessibility bus is still there.
constexpr guint kBusCheckSeconds = 2;

const char* const kNoSessionBus = "No desktop session bus (D-Bus), so no accessibility bus";
const char* const kNoAccessibilityBus =
    "No accessibility bus on this desktop (at-spi2-core, org.a11y.Bus, is not running)";
const char* const kBusGone = "The accessibility bus went away";

bool isTextRole(AtspiRole role) {
    switch (role) {
        case ATSPI_ROLE_TERMINAL:
        case ATSPI_ROLE_PASSWORD_TEXT: return true;
        default: return false;
    }
}

template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

}  // namespace

// Everything here runs on the watcher's own thread, except the constructor,
// post() and the destructor.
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

    void start() { thread_ = std::thread([this] { run(); }); }

    // Runs `job` on the thread's loop, from any thread, also before the loop
    // runs (g_main_context_invoke would run it at once on a caller that can
    // take the context).
    template <typename Job>
    void post(Job job) {
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                (*static_cast<Job*>(data))();
                return G_SOURCE_REMOVE;
            },
            new Job(std::move(job)), [](gpointer data) { delete static_cast<Job*>(data); });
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
    void run() {
        g_main_context_push_thread_default(context_);
        connectToBus();
        g_main_loop_run(loop_);
        shutDown();
        g_main_context_pop_thread_default(context_);
    }

    void report(bool available, const char* reason) {
        const QString text = QString::fromUtf8(reason);
        QMetaObject::invokeMethod(
            owner_, [owner = owner_, available, text] {
                owner->setStatus(available ? Status::Available : Status::Unavailable, text);
            },
            Qt::QueuedConnection);
    }

    void connectToBus() {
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
        if (!session_) return report(false, kNoSessionBus);
        // Asking for the accessibility bus's address starts it where it is installed but not running.
        GVariant* reply = g_dbus_connection_call_sync(session_, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                      "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs * 2, nullptr, nullptr);
        if (!reply) return report(false, kNoAccessibilityBus);
        g_variant_unref(reply);
        if (enableWanted_) enableAccessibility();

        // The registry may still be starting (D-Bus activation on a loaded
        // machine): registering the listener may take long; only this thread waits.
        atspi_set_timeout(kSetUpTimeoutMs, kSetUpTimeoutMs);
        // libatspi's bus connection is served by this thread's loop, not the GUI's.
        atspi_set_main_context(context_);
        if (atspi_init() > 1) return report(false, kNoAccessibilityBus);
        bus_ = atspi_get_a11y_bus();
        listener_ = atspi_event_listener_new(&Worker::onFocusEvent, this, nullptr);
        if (!bus_ || !atspi_event_listener_register(listener_, "object:state-changed:focused", nullptr))
            return report(false, kNoAccessibilityBus);
        atspi_set_timeout(kCallTimeoutMs, kCallTimeoutMs * 2);
        GSource* check = g_timeout_source_new_seconds(kBusCheckSeconds);
        g_source_set_callback(
            check, [](gpointer data) -> gboolean { return static_cast<Worker*>(data)->checkBus(); }, this,
            nullptr);
        g_source_attach(check, context_);
        g_source_unref(check);
        report(true, "");
    }

    gboolean checkBus() {
        if (dbus_connection_get_is_connected(bus_)) return G_SOURCE_CONTINUE;
        report(false, kBusGone);
        return G_SOURCE_REMOVE;
    }

    void enableAccessibility() {
        if (!session_) return;
        g_dbus_connection_call(session_, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                               g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
    }

    static void onFocusEvent(AtspiEvent* event, void* data) {
        auto* self = static_cast<Worker*>(data);
        // Only the latest focus matters: a burst keeps replacing it, and one
        // low-priority pass reads it once the burst has been taken in.
        if (event->detail1 == 1 && event->source) {
            self->pending_.reset(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
            if (!self->readScheduled_) {
                self->readScheduled_ = true;
                GSource* idle = g_idle_source_new();
                g_source_set_priority(idle, G_PRIORITY_LOW);
                g_source_set_callback(
                    idle, [](gpointer d) -> gboolean { return static_cast<Worker*>(d)->readPending(); }, self,
                    nullptr);
                g_source_attach(idle, self->context_);
                g_source_unref(idle);
            }
        }
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    gboolean readPending() {
        readScheduled_ = false;
        GObjectPtr<AtspiAccessible> object = std::move(pending_);
        if (!object) return G_SOURCE_REMOVE;
        FocusReport focus;
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(object.get(), &error);
        if (error) return forget(error);
        focus.ownProcess = pid == static_cast<guint>(getpid());
        // The keyboard's own windows are not asked about: only that it was them matters.
        if (!focus.ownProcess) {
            const AtspiRole role = atspi_accessible_get_role(object.get(), &error);
            if (error) return forget(error);
            GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(object.get()));
            // An object that went away before it could be read has no states: nothing to report.
            if (!states || !atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED)) return G_SOURCE_REMOVE;
            focus.password = role == ATSPI_ROLE_PASSWORD_TEXT;
            focus.editableText = isTextRole(role) || atspi_state_set_contains(states.get(), ATSPI_STATE_EDITABLE);
            if (focus.editableText) focus.extents = extentsOf(object.get());
        }
        // A newer focus that came in meanwhile wins; this one is stale.
        if (pending_) return G_SOURCE_REMOVE;
        QMetaObject::invokeMethod(
            owner_, [owner = owner_, focus] { emit owner->focusChanged(focus); }, Qt::QueuedConnection);
        return G_SOURCE_REMOVE;
    }

    static gboolean forget(GError* error) {
        g_error_free(error);
        return G_SOURCE_REMOVE;
    }

    static std::optional<PixelRect> extentsOf(AtspiAccessible* object) {
        GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(object));
        if (!component) return std::nullopt;
        GError* error = nullptr;
        AtspiRect* rect = atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error);
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        if (!rect) return std::nullopt;
        const PixelRect extents{rect->x, rect->y, rect->width, rect->height};
        g_free(rect);
        return extents;
    }

    void shutDown() {
        pending_.reset();
        if (listener_) {
            atspi_event_listener_deregister(listener_, "object:state-changed:focused", nullptr);
            g_object_unref(listener_);
        }
        if (session_) g_object_unref(session_);
    }

    AccessibilityFocusWatcher* owner_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    GDBusConnection* session_ = nullptr;
    DBusConnection* bus_ = nullptr;
    AtspiEventListener* listener_ = nullptr;
    GObjectPtr<AtspiAccessible> pending_;
    bool readScheduled_ = false;
    bool enableWanted_ = false;
};

AccessibilityFocusWatcher::AccessibilityFocusWatcher(QObject* parent)
    : QObject(parent), worker_(std::make_unique<Worker>(this)) {}

AccessibilityFocusWatcher::~AccessibilityFocusWatcher() = default;

void AccessibilityFocusWatcher::start() { worker_->start(); }

void AccessibilityFocusWatcher::requestAccessibility() { worker_->requestAccessibility(); }

void AccessibilityFocusWatcher::setStatus(Status status, const QString& reason) {
    status_ = status;
    reason_ = reason;
    emit availabilityChanged(status == Status::Available, reason);
}

}  // namespace quorvane
