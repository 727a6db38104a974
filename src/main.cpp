// Quorvane: an on-screen keyboard whose key clicks type into the application that has the focus.
#include <QApplication>

#include "keyboard/keyboard_window.h"
#include "platform/activation.h"
#include "platform/desktop.h"
#include "platform/ini_settings_store.h"
#include "platform/key_sender.h"
#include "platform/notification_icon.h"
#include "platform/window_system.h"
#include "window/product_info.h"

int main(int argc, char* argv[]) {
    // Keystrokes go out through XTest, so the program runs on X11, under Wayland through XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    // The question window may be the only one shown; the program ends with the keyboard window alone.
    QApplication::setQuitOnLastWindowClosed(false);

    using namespace quorvane;
    IniSettingsStore settings(defaultSettingsPath());
    const std::unique_ptr<KeySender> sender = makeXTestKeySender();
    const std::unique_ptr<Activation> activation = makeX11Activation();
    const std::unique_ptr<WindowSystem> windowSystem = makeWindowSystem();
    const std::unique_ptr<Desktop> desktop = makeDesktop();
    const std::unique_ptr<NotificationIcon> icon = makeSystemTrayIcon(
        Form1::programIcon(), QString::fromUtf8(product::kTrayTooltip.data(), product::kTrayTooltip.size()));

    Form1 keyboard({&settings, sender.get(), activation.get(), nullptr, windowSystem.get(), icon.get(), desktop.get()});
    icon->onPress = [&keyboard](IconPress press) { keyboard.iconPressed(press == IconPress::Right); };
    keyboard.Form_Load();
    return QApplication::exec();
}
