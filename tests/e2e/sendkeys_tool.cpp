// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each argument as one key-sequence text through the real XTest sender,
// like one click each, then checks that no key was left held down.
// Exit status: 0 done, 1 a key is still down, 3 no X11 sender.
#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_sender.h"

#include <X11/Xlib.h>

int main(int argc, char** argv) {
    // Copied before Qt sees them: QGuiApplication strips arguments it knows.
    const std::vector<std::string> texts(argv + 1, argv + argc);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    const auto sender = quorvane::makeXTestKeySender();
    if (!sender) {
        std::fprintf(stderr, "no XTest key sender on this display\n");
        return 3;
    }
    for (const std::string& text : texts) sender->sendKeys(text, true);

    Display* display = app.nativeInterface<QNativeInterface::QX11Application>()->display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    int held = 0;
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
        std::fprintf(stderr, "key still down: keycode %d\n", keycode);
        ++held;
    }
    return held == 0 ? 0 : 1;
}
