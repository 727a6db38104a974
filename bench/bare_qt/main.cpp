// One top-level window the keyboard's size, on the same platform plugin: whatever the keyboard
// costs above this is its own. With --text the window shows a line of text, which adds what any
// program that draws text pays: setting up the font database and rasterising glyphs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("Bare Qt text window") : QStringLiteral("Bare Qt window"));
    window.resize(584, 300);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("The quick brown fox jumps over the lazy dog"), &window);
        label->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
