#include "platform/notification_icon.h"

#include <QSystemTrayIcon>

namespace quorvane {
namespace {

class SystemTrayIcon final : public NotificationIcon {
public:
    SystemTrayIcon(const QIcon& icon, const QString& tooltip) : tray_(icon) {
        tray_.setToolTip(tooltip);
        QObject::connect(&tray_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!onPress) return;
            if (reason == QSystemTrayIcon::Trigger) onPress(IconPress::Left);
            if (reason == QSystemTrayIcon::Context) onPress(IconPress::Right);
        });
    }

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void add() override { tray_.show(); }
    void remove() override { tray_.hide(); }
    bool shown() const override { return tray_.isVisible(); }

private:
    QSystemTrayIcon tray_;
};

}  // namespace

std::unique_ptr<NotificationIcon> makeSystemTrayIcon(const QIcon& icon, const QString& tooltip) {
    return std::make_unique<SystemTrayIcon>(icon, tooltip);
}

}  // namespace quorvane
