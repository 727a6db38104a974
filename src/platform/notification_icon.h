// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon in the desktop's notification area.
#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

namespace quorvane {

enum class IconPress { Left, Right };

class NotificationIcon {
public:
    virtual ~NotificationIcon() = default;
    // Whether the desktop has a notification area to show the icon in.
    virtual bool available() const = 0;
    // Adding an icon that is already there leaves one icon.
    virtual void add() = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;
    std::function<void(IconPress)> onPress;
};

std::unique_ptr<NotificationIcon> makeSystemTrayIcon(const QIcon& icon, const QString& tooltip);

}  // namespace quorvane
