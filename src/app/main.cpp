// SPDX-License-Identifier: GPL-3.0-or-later
// Quorvane: an on-screen keyboard whose key clicks type into the application that has the focus.
#include <QApplication>
#include <QThreadPool>
#include <cstdio>

#include "app/command_line.h"
#include "app/single_instance.h"

#include "app/keyboard_window.h"
#include "platform/accessibility/accessibility_focus.h"
#include "platform/activation.h"
#include "platform/desktop.h"
#include "platform/display_check.h"
#include "platform/ini_settings_store.h"
#include "platform/key_sender.h"
#include "platform/typing_route.h"
#include "platform/notification_icon.h"
#include "platform/window_system.h"
#include "startup/startup_question.h"
#include "widgets/caption_widgets.h"
#include "widgets/program_icon.h"
#include "widgets/program_style.h"
#include "platform/qt_text.h"
#include "common/product_info.h"

namespace {

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorvane;
    // Answered before Qt connects to a display, so they work without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp: print(stdout, commandLine.text); return 0;
    case CommandLine::Action::ShowVersion: {
        // The route a start here would take, the stored choice aside; the
        // session bus is asked through Qt, which wants an application object.
        QCoreApplication core(argc, argv);
        const auto route = probeTypingRoute(commandLine.sender.value_or(SenderRequest::Automatic));
        print(stdout, commandLine.text + QStringLiteral("Keys go out through: %1\n")
                                             .arg(route ? toQString(descriptionOf(*route))
                                                        : QStringLiteral("nothing (no X11 or Wayland display)")));
        return 0;
    }
    case CommandLine::Action::Refuse: print(stderr, commandLine.text); return kUsageExitStatus;
    case CommandLine::Action::Run: break;
    }
    const QString display = displayToTry(commandLine.display);
    if (const QString problem = displayProblem(display); !problem.isEmpty()) {
        print(stderr, problem + QLatin1Char('\n'));
        return 1;
    }

    // The window is an X11 one, under Wayland through XWayland: only there can
    // it stay out of the focus on every compositor. Keys go out by the route chosen below.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The menus stay in the window: a desktop's global menu bar shows the active
    // window's menus, and this window is never active. Asking for one would also
    // open a session bus connection at start and wait on it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    // Owned by the application from here on.
    QApplication::setStyle(new ProgramStyle);
    // Menus, dialogs and message boxes in the keys' face at the desktop's size:
    // the desktop's own face would be a further font file, loaded at start by
    // the first text laid out before its widget takes the window's font.
    QApplication::setFont(inProgramFace(QApplication::font()));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    // The question window may be the only one shown; the program ends with the keyboard window alone.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt paints with a pool of threads, each ending 30 s after its last job and so
    // waking the idle program; kept, they sleep until the next paint.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);

    SingleInstance instance(defaultInstanceSocketPath(display));
    const SingleInstance::Claim claim =
        instance.socketPath().isEmpty() ? SingleInstance::Claim::Unavailable : instance.claim();
    if (claim == SingleInstance::Claim::HandedOver) return 0;
    if (claim == SingleInstance::Claim::NoAnswer) {
        print(stderr, QStringLiteral("quorvane: %1.\n").arg(instance.problem()));
        return 1;
    }
    if (claim == SingleInstance::Claim::Unavailable)
        print(stderr, QStringLiteral("quorvane: a second start will open a second keyboard: %1\n")
                          .arg(instance.problem().isEmpty() ? QStringLiteral("no private folder for the socket")
                                                            : instance.problem()));

    IniSettingsStore settings(defaultSettingsPath());
    // One keymap for the keys' legends and the keystrokes; the command line over the stored choice.
    const SenderRequest senderRequest = commandLine.sender.value_or(
        senderRequestFromText(settings.read(kApplicationName, kSenderSection, kSenderKey, "auto"))
            .value_or(SenderRequest::Automatic));
    KeyboardWindow* window = nullptr;
    TypingRoute typing = openTypingRoute(senderRequest, [&window](const std::string& problem) {
        // Empty: the problem is over.
        if (!problem.empty()) print(stderr, QStringLiteral("quorvane: %1\n").arg(QString::fromStdString(problem)));
        if (window) window->showTypingProblem(QString::fromStdString(problem));
    });
    if (!typing.problem.empty())
        print(stderr, QStringLiteral("quorvane: %1\n").arg(QString::fromStdString(typing.problem)));
    const std::unique_ptr<KeySender> sender = std::move(typing.sender);
    const std::unique_ptr<Activation> activation = makeX11Activation();
    const std::unique_ptr<WindowSystem> windowSystem = makeWindowSystem();
    const std::unique_ptr<Desktop> desktop = makeDesktop();
    const std::unique_ptr<NotificationIcon> icon = makeSystemTrayIcon(programIcon(), toQString(product::kTrayTooltip));

    // Outlives the keyboard window, which listens to it.
    AccessibilityFocusWatcher focusWatcher;
    KeyboardWindow keyboard({&settings, sender.get(), activation.get(), nullptr, windowSystem.get(), icon.get(),
                             desktop.get(), typing.layout, &focusWatcher, typing.waylandSession,
                             typing.edgeReservation.get(),
                             typing.route ? toQString(descriptionOf(*typing.route)) : QStringLiteral("nothing")});
    window = &keyboard;
    if (!typing.problem.empty()) keyboard.showTypingProblem(QString::fromStdString(typing.problem));
    icon->onPress = [&keyboard](IconPress press) { keyboard.onNotificationIconPressed(press == IconPress::Right); };
    // Shown without the focus, as from the notification icon; a pending start-up question comes first.
    QObject::connect(&instance, &SingleInstance::showRequested, &keyboard, [&keyboard] {
        QWidget* question = keyboard.questionWindow();
        QWidget* front = question && question->isVisible() ? question : &keyboard;
        if (front->isMinimized()) front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
        if (front == &keyboard)
            keyboard.onNotificationIconPressed(false);
        else
            front->raise();
    });
    keyboard.load();
    focusWatcher.start();
    return QApplication::exec();
}
