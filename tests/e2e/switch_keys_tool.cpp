// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real switch keys from commands on standard input, one a line:
//   start SELECT [NEXT]   grab; prints "grabbed" or "error <reason> <key>: <text>"
//   stop                  release; prints "stopped"
//   destroy / create      drop the object (its destructor releases) / make a new one
//   type TEXT             from now on, also type TEXT (key-sequence notation)
//                         through the real key sender on every "select", as
//                         choosing a key does
//   quit
// and prints "select" / "next" for every switch press. Output is flushed at once.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/key_sender.h"
#include "platform/switch_keys.h"

namespace {

using quorvane::SwitchKeyError;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const char* reasonWord(SwitchKeyError::Reason reason) {
    switch (reason) {
    case SwitchKeyError::Reason::NoDisplay: return "nodisplay";
    case SwitchKeyError::Reason::UnknownKey: return "unknown";
    case SwitchKeyError::Reason::HeldByAnotherProgram: return "held";
    case SwitchKeyError::Reason::SameKeyTwice: return "same";
    }
    return "?";
}

std::string typedOnSelect;
std::unique_ptr<quorvane::KeySender> keySender;

std::unique_ptr<quorvane::SwitchKeys> makeSwitches() {
    auto switches = quorvane::makeX11SwitchKeys();
    if (!switches) {
        say("no X11");
        std::exit(3);
    }
    switches->onSelectPressed = [] {
        say("select");
        if (!typedOnSelect.empty() && keySender) keySender->sendKeys(typedOnSelect, true);
    };
    switches->onNextPressed = [] { say("next"); };
    return switches;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    keySender = quorvane::makeXTestKeySender();
    auto switches = makeSwitches();

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string command, select, next;
            line >> command >> select >> next;
            if (command == "start") {
                if (!switches) switches = makeSwitches();
                const auto error = switches->start(select, next);
                say(error ? std::string("error ") + reasonWord(error->reason) + " " + error->key + ": " +
                                quorvane::switchKeyErrorText(*error)
                          : "grabbed");
            } else if (command == "stop") {
                if (switches) switches->stop();
                say("stopped");
            } else if (command == "destroy") {
                switches.reset();
                say("destroyed");
            } else if (command == "create") {
                switches = makeSwitches();
                say("created");
            } else if (command == "type") {
                typedOnSelect = select;
                say("typing " + typedOnSelect);
            } else if (command == "quit") {
                QCoreApplication::quit();
            }
        }
    });
    say("ready");
    const int status = app.exec();
    keySender.reset();
    return status;
}
