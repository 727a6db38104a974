// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Xlib window that writes every key event it receives to a log file,
// one line each, so the end-to-end tests can see exactly what arrived:
//   press <keysym> state=<hex modifier state> text=<XLookupString, escaped>
//   release <keysym>
// Printable ASCII stays as it is, a backslash doubles, every other byte
// (space and control characters included) becomes \xHH.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr unsigned kWidth = 300;
constexpr unsigned kHeight = 200;
constexpr const char* kTitle = "quorvane-keylog";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

std::string escaped(const char* bytes, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte > 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

const char* keysymName(KeySym keysym) {
    const char* name = XKeysymToString(keysym);
    return name != nullptr ? name : "NoSymbol";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LOGFILE\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<std::FILE, FileCloser> log(std::fopen(argv[1], "w"));
    if (!log) {
        std::perror(argv[1]);
        return 2;
    }
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    Display* dpy = display.get();
    const int screen = DefaultScreen(dpy);
    const Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, kWidth, kHeight, 0,
                                              BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, window, kTitle);
    XClassHint classHint{const_cast<char*>(kTitle), const_cast<char*>(kTitle)};
    XSetClassHint(dpy, window, &classHint);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(dpy, window, &hints);
    Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, window, &deleteWindow, 1);
    XSelectInput(dpy, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    // Xlib loads its keymap on the first key lookup; a keymap change that
    // lands while it loads can be missed, and the tests bind keycodes right
    // after their first keys. Loading it now, before "ready", avoids that.
    XKeysymToKeycode(dpy, XK_a);
    XMapWindow(dpy, window);

    bool announced = false;
    for (;;) {
        XEvent event;
        XNextEvent(dpy, &event);
        switch (event.type) {
        case MapNotify:
            if (!announced) {
                std::fputs("ready\n", log.get());
                announced = true;
            }
            break;
        case MappingNotify:
            // Tools bind spare keycodes on the fly; look keys up in the new map.
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case KeyPress: {
            char text[64];
            KeySym keysym = NoSymbol;
            const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            std::fprintf(log.get(), "press %s state=0x%x text=%s\n", keysymName(keysym), event.xkey.state,
                         escaped(text, length).c_str());
            break;
        }
        case KeyRelease: {
            char text[64];
            KeySym keysym = NoSymbol;
            XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            std::fprintf(log.get(), "release %s\n", keysymName(keysym));
            break;
        }
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) return 0;
            break;
        default: break;
        }
        std::fflush(log.get());
    }
}
