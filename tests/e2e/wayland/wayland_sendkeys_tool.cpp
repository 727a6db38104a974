// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each argument as one key-sequence text through the route the
// program would take (--sender wayland unless QUORVANE_SENDER says
// otherwise), like one click each, and prints how long each send took.
// Exit status: 0 done, 3 the route asked for could not be opened.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/typing_route.h"

int main(int argc, char** argv) {
    // Copied before Qt sees them: QGuiApplication strips arguments it knows.
    const std::vector<std::string> texts(argv + 1, argv + argc);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    const auto request = quorvane::senderRequestFromText(qgetenv("QUORVANE_SENDER").toStdString())
                             .value_or(quorvane::SenderRequest::Wayland);
    quorvane::TypingRoute typing = quorvane::openTypingRoute(request, [](const std::string& problem) {
        if (!problem.empty()) std::fprintf(stderr, "lost: %s\n", problem.c_str());
    });
    using quorvane::SenderRequest;
    using quorvane::SenderRoute;
    const auto asked = [request]() -> std::optional<SenderRoute> {
        switch (request) {
        case SenderRequest::Automatic: return std::nullopt;
        case SenderRequest::X11: return SenderRoute::X11;
        case SenderRequest::Wayland: return SenderRoute::Wayland;
        case SenderRequest::Portal: return SenderRoute::Portal;
        case SenderRequest::Mutter: return SenderRoute::Mutter;
        case SenderRequest::FakeInput: return SenderRoute::FakeInput;
        }
        return std::nullopt;
    }();
    const bool wanted = !asked || typing.route == asked;
    if (!typing.sender || !wanted) {
        std::fprintf(stderr, "no sender by the route asked for: %s\n", typing.problem.c_str());
        return 3;
    }
    // The compositor's clients set up their keyboard for the new one first.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // QUORVANE_SEND_GAP_MS: a pause between two sends, as between two clicks.
    const int gap = qEnvironmentVariableIntValue("QUORVANE_SEND_GAP_MS");
    for (const std::string& text : texts) {
        if (gap > 0 && &text != &texts.front()) {
            QEventLoop pause;
            QTimer::singleShot(gap, &pause, &QEventLoop::quit);
            pause.exec();
        }
        QElapsedTimer timer;
        timer.start();
        typing.sender->sendKeys(text, true);
        std::printf("%.3f ms %s\n", static_cast<double>(timer.nsecsElapsed()) / 1e6, text.c_str());
    }
    std::fflush(stdout);
    // A remote desktop session's messages leave from Qt's D-Bus thread, and
    // keys sent before it started go once it has: time for both.
    QEventLoop drain;
    QTimer::singleShot(500, &drain, &QEventLoop::quit);
    drain.exec();
    return 0;
}
