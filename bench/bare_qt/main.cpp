// SPDX-License-Identifier: GPL-3.0-or-later
// One top-level window the keyboard's size, on the same platform plugin: whatever the keyboard
// costs above this is its own. With --text the window shows a line of text, which adds what any
// program that draws text pays: setting up the font database and rasterising glyphs. With --key
// the window is one push button that types "a" through XTest when released, and waits for the
// server once, as the keyboard does: the click-to-keystroke floor of any Qt Widgets program,
// whose X events reach the widgets through Qt's event-reader thread.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <cstring>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class TypingButton final : public QPushButton {
public:
    TypingButton(Display* display, QWidget* parent)
        : QPushButton(QStringLiteral("a"), parent), display_(display), keycode_(XKeysymToKeycode(display, XK_a)) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Typed before the button repaints itself, as the keyboard does.
        if (event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint())) {
            XTestFakeKeyEvent(display_, keycode_, True, CurrentTime);
            XTestFakeKeyEvent(display_, keycode_, False, CurrentTime);
            XSync(display_, False);
        }
        QPushButton::mouseReleaseEvent(event);
    }

private:
    Display* display_;
    KeyCode keycode_;
};

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    const bool withKey = argc > 1 && std::strcmp(argv[1], "--key") == 0;
    QWidget window;
    window.setWindowTitle(withKey    ? QStringLiteral("Bare Qt key window")
                          : withText ? QStringLiteral("Bare Qt text window")
                                     : QStringLiteral("Bare Qt window"));
    window.resize(584, 300);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("The quick brown fox jumps over the lazy dog"), &window);
        label->move(10, 10);
    }
    if (withKey) {
        const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->display() == nullptr) return 1;
        // Like the keyboard: the focus stays with the window typed into.
        window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        auto* button = new TypingButton(x11->display(), &window);
        button->setGeometry(0, 0, 584, 300);
    }
    window.show();
    return QApplication::exec();
}
