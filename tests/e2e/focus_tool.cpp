// SPDX-License-Identifier: GPL-3.0-or-later
// A window that behaves like the keyboard towards the focus: it refuses the
// focus on its own, takes it when its text box is pressed, and hands it back
// before its Send button types argv[2] through the XTest sender.
// Every change of the text box is written to argv[1] as "text=<content>".
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/activation.h"
#include "platform/key_sender.h"

namespace {

// Takes the focus on a real press into the text box, before Qt handles it.
class PressTakesFocus final : public QObject {
public:
    PressTakesFocus(quorvane::Activation& activation, QWidget& topLevel)
        : activation_(activation), topLevel_(topLevel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) activation_.takeFocus(&topLevel_);
        return QObject::eventFilter(watched, event);
    }

private:
    quorvane::Activation& activation_;
    QWidget& topLevel_;
};

void writeStatus(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(("text=" + text + "\n").toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s STATUSFILE KEYS\n", argv[0]);
        return 2;
    }
    const QString statusPath = QString::fromLocal8Bit(argv[1]);
    const std::string keys = argv[2];
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    const auto activation = quorvane::makeX11Activation();
    const auto sender = quorvane::makeXTestKeySender();
    if (!sender) {
        std::fprintf(stderr, "no XTest key sender on this display\n");
        return 3;
    }

    QWidget window(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus);
    window.setWindowTitle("quorvane-focus-tool");
    window.setFixedSize(240, 100);
    auto* textBox = new QLineEdit(&window);
    textBox->setGeometry(10, 10, 220, 30);
    auto* send = new QPushButton("Send", &window);
    send->setGeometry(10, 55, 220, 30);
    send->setFocusPolicy(Qt::NoFocus);

    PressTakesFocus pressTakesFocus(*activation, window);
    textBox->installEventFilter(&pressTakesFocus);
    QObject::connect(textBox, &QLineEdit::textChanged, [&](const QString& text) { writeStatus(statusPath, text); });
    QObject::connect(send, &QPushButton::clicked, [&] {
        activation->handBack(&window);
        sender->sendKeys(keys, true);
    });

    writeStatus(statusPath, {});
    window.move(400, 300);
    window.show();
    return app.exec();
}
