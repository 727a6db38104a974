// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/notification_icon.h"

#include <QSystemTrayIcon>

#include <memory>

namespace quorvane {
namespace {

// The icon is made when first shown: making one asks the desktop for a
// notification area (a session bus connection and its thread), which a start
// that never minimizes to it should not pay for.
class SystemTrayIcon final : public NotificationIcon {
public:
    SystemTrayIcon(const QIcon& icon, const QString& tooltip) : icon_(icon), tooltip_(tooltip) {}

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void add() override { tray().show(); }
    void remove() override {
        if (tray_) tray_->hide();
    }
    bool shown() const override { return tray_ && tray_->isVisible(); }

private:
    QSystemTrayIcon& tray() {
        if (tray_) return *tray_;
        tray_ = std::make_unique<QSystemTrayIcon>(icon_);
        tray_->setToolTip(tooltip_);
        QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!onPress) return;
            if (reason == QSystemTrayIcon::Trigger) onPress(IconPress::Left);
            if (reason == QSystemTrayIcon::Context) onPress(IconPress::Right);
        });
        return *tray_;
    }

    QIcon icon_;
    QString tooltip_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace

std::unique_ptr<NotificationIcon> makeSystemTrayIcon(const QIcon& icon, const QString& tooltip) {
    return std::make_unique<SystemTrayIcon>(icon, tooltip);
}

}  // namespace quorvane
