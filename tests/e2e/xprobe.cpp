// SPDX-License-Identifier: GPL-3.0-or-later
// Reads (and, for the root colour, sets) what the end-to-end tests need to
// see on the X server and no stock tool shows reliably:
//   held-keys            keys the server holds down now, "<keycode> <keysym>" a line
//   shape WINDOW         "unshaped", or "shaped N" then N lines "x y width height"
//                        (the bounding shape, window-relative)
//   root-colour #RRGGBB  paints the root window's background in that colour
//   pixel X Y            the screen's colour at X,Y as "#rrggbb"
//   selection-owner NAME the owner window of the selection NAME (decimal), or
//                        "none" with exit status 1
//   move X Y             moves the pointer to X,Y through XTest, in steps of
//                        a few pixels as a hand would (xdotool warps, which
//                        the server reports differently)
// Exit status: 0 done, 1 X refused (no such window...), 2 bad use.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr) XFree(data);
    }
};
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

bool xFailed = false;
int rememberError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

bool parseNumber(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

int heldKeys(Display* display) {
    char keys[32];
    XQueryKeymap(display, keys);
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] >> (keycode % 8) & 1) == 0) continue;
        const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
        const char* name = XKeysymToString(keysym);
        std::printf("%d %s\n", keycode, name != nullptr ? name : "NoSymbol");
    }
    return 0;
}

int shape(Display* display, const char* windowText) {
    long window = 0;
    if (!parseNumber(windowText, window)) return 2;
    int event = 0;
    int error = 0;
    if (!XShapeQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "the X server has no SHAPE extension\n");
        return 1;
    }
    Bool boundingShaped = False;
    Bool clipShaped = False;
    int unused = 0;
    unsigned int unusedSize = 0;
    XShapeQueryExtents(display, static_cast<Window>(window), &boundingShaped, &unused, &unused, &unusedSize,
                       &unusedSize, &clipShaped, &unused, &unused, &unusedSize, &unusedSize);
    XSync(display, False);
    if (xFailed) return 1;
    if (!boundingShaped) {
        std::puts("unshaped");
        return 0;
    }
    int count = 0;
    int ordering = 0;
    const std::unique_ptr<XRectangle, XFreeDeleter> rects(
        XShapeGetRectangles(display, static_cast<Window>(window), ShapeBounding, &count, &ordering));
    XSync(display, False);
    if (xFailed) return 1;
    std::printf("shaped %d\n", count);
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = rects.get()[i];
        std::printf("%d %d %u %u\n", r.x, r.y, r.width, r.height);
    }
    return 0;
}

int rootColour(Display* display, const char* colourText) {
    const int screen = DefaultScreen(display);
    XColor colour{};
    if (!XParseColor(display, DefaultColormap(display, screen), colourText, &colour) ||
        !XAllocColor(display, DefaultColormap(display, screen), &colour)) {
        std::fprintf(stderr, "cannot use colour %s\n", colourText);
        return 2;
    }
    const Window root = RootWindow(display, screen);
    XSetWindowBackground(display, root, colour.pixel);
    XClearWindow(display, root);
    XSync(display, False);
    return xFailed ? 1 : 0;
}

int pixel(Display* display, const char* xText, const char* yText) {
    long x = 0;
    long y = 0;
    if (!parseNumber(xText, x) || !parseNumber(yText, y)) return 2;
    const int screen = DefaultScreen(display);
    if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen)) {
        std::fprintf(stderr, "%ld,%ld is off the screen\n", x, y);
        return 2;
    }
    // The root's image is what the screen shows there, windows on it included.
    const std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(
        display, RootWindow(display, screen), static_cast<int>(x), static_cast<int>(y), 1, 1, AllPlanes, ZPixmap));
    if (!image) return 1;
    XColor colour{};
    colour.pixel = XGetPixel(image.get(), 0, 0);
    XQueryColor(display, DefaultColormap(display, screen), &colour);
    std::printf("#%02x%02x%02x\n", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
    return 0;
}

int selectionOwner(Display* display, const char* name) {
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, name, False));
    if (owner == None) {
        std::puts("none");
        return 1;
    }
    std::printf("%lu\n", owner);
    return 0;
}

int moveThroughXTest(Display* display, const char* xText, const char* yText) {
    const int toX = std::atoi(xText);
    const int toY = std::atoi(yText);
    Window root = 0, child = 0;
    int x = 0, y = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY, &mask);
    constexpr int kStep = 4;
    while (x != toX || y != toY) {
        x += std::clamp(toX - x, -kStep, kStep);
        y += std::clamp(toY - y, -kStep, kStep);
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XSync(display, False);
    }
    return 0;
}

// Presses and releases the physical key of that XKB name ("CAPS") through
// XTest, as a real keyboard would: no symbol lookup, no group juggling.
int tapKey(Display* display, std::string_view name) {
    XkbDescPtr keymap = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keymap == nullptr || XkbGetNames(display, XkbKeyNamesMask, keymap) != Success) return 1;
    int found = 0;
    for (int code = keymap->min_key_code; code <= keymap->max_key_code && found == 0; ++code) {
        const std::string_view keyName(keymap->names->keys[code].name,
                                       strnlen(keymap->names->keys[code].name, XkbKeyNameLength));
        if (keyName == name) found = code;
    }
    XkbFreeKeyboard(keymap, 0, True);
    if (found == 0) return 1;
    XTestFakeKeyEvent(display, static_cast<unsigned>(found), True, CurrentTime);
    XTestFakeKeyEvent(display, static_cast<unsigned>(found), False, CurrentTime);
    XSync(display, False);
    return 0;
}

// The keyboard group in effect, from 0.
int printGroup(Display* display) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return 1;
    std::printf("%d\n", state.group);
    return 0;
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s held-keys | shape WINDOW | root-colour #RRGGBB | pixel X Y | selection-owner NAME | "
                 "move X Y | tap-key XKB_NAME | group\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(argv[0]);
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    XSetErrorHandler(rememberError);
    const std::string_view command = argv[1];
    if (command == "held-keys" && argc == 2) return heldKeys(display.get());
    if (command == "shape" && argc == 3) return shape(display.get(), argv[2]);
    if (command == "root-colour" && argc == 3) return rootColour(display.get(), argv[2]);
    if (command == "pixel" && argc == 4) return pixel(display.get(), argv[2], argv[3]);
    if (command == "selection-owner" && argc == 3) return selectionOwner(display.get(), argv[2]);
    if (command == "tap-key" && argc == 3) return tapKey(display.get(), argv[2]);
    if (command == "group" && argc == 2) return printGroup(display.get());
    if (command == "move" && argc == 4) return moveThroughXTest(display.get(), argv[2], argv[3]);
    return usage(argv[0]);
}
