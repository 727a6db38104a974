/*
 * Asks whether the program should run at startup, in a small frameless window, and hands over to
 * the keyboard window once answered. The constructor lays out the text, the buttons and the check
 * box in twips turned into pixels, and ties the buttons to the two click handlers. Both handlers
 * hide this window and show the keyboard; Yes first tries to put the startup entry in place. Other
 * attempts to close the window are ignored until closeWithProgram() sets the flag that
 * closeEvent() reads.
 */
#include "startup/question_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "keyboard/caption_widgets.h"
#include "keyboard/keyboard_window.h"
#include "settings/settings_store.h"
#include "startup/run_at_logon.h"

namespace quorvane {
namespace {

// In twips, 1440 to the inch: at 15 twips per pixel (96 dpi) the window is 434 by 162 pixels.
constexpr float kWidth = 6510;
constexpr float kHeight = 2430;

struct Outline {
    float left, top, width, height;
    int lineWidth;
};
constexpr Outline kShape1{120, 120, 6255, 2175, 2};
// Lies 120 twips inside kShape1 on each side: on the right, 120 + 6255 = 6375 against 240 + 6015 =
// 6255.
constexpr Outline kShape2{240, 240, 6015, 1935, 1};

}  // namespace

// `settings` and `desktop` may be null: without settings no answer is stored, and without a
// desktop Yes counts as a failed set-up. The keyboard window is used by both click handlers, so it
// must outlive this one.
Form2::Form2(Form1& keyboard, SettingsStore* settings, Desktop* desktop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), keyboard_(keyboard), settings_(settings), desktop_(desktop) {
    setWindowTitle(QStringLiteral("Quorvane"));
    setFont(formFont());
    const TwipsPerPixel tpp = screenTwipsPerPixel(this);
    auto place = [tpp](QWidget* widget, float left, float top, float width, float height) {
        widget->setGeometry(pixelRect(tpp, left, top, width, height));
    };
    setFixedSize(twipsToPixels(kWidth, tpp.x), twipsToPixels(kHeight, tpp.y));

    label1_ = new QLabel(QStringLiteral("Would you like to have Quorvane run at Startup?"), this);
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    labelFont.setStyleHint(QFont::SansSerif);
    labelFont.setPointSizeF(13.5);
    labelFont.setWeight(QFont::Normal);
    label1_->setFont(labelFont);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(label1_, 360, 360, 5895, 735);

    command1_ = new QPushButton(QStringLiteral("&Yes"), this);
    command2_ = new QPushButton(QStringLiteral("&No"), this);
    check1_ = new QCheckBox(QStringLiteral("Do not ask this Qestion Again"), this);
    place(command1_, 1560, 1200, 1215, 495);
    place(command2_, 3240, 1200, 1215, 495);
    place(check1_, 1800, 1800, 2655, 255);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, check1_);
    command1_->setDefault(true);

    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Form2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred again at every show, on the whole screen, panels included. With no screen at all the
    // window stays where it is.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    command1_->setFocus();
}

void Form2::closeEvent(QCloseEvent* event) {
    // Closed by the window manager, the question would leave the program
    // running with no window at all; it goes away through its buttons.
    if (programEnding_) event->accept();
    else event->ignore();
}

void Form2::closeWithProgram() {
    // Set before close(), which runs closeEvent() before it returns; the other way round the close
    // would be ignored.
    programEnding_ = true;
    close();
}

void Form2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TwipsPerPixel tpp = screenTwipsPerPixel(this);
    for (const Outline& outline : {kShape1, kShape2}) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), outline.lineWidth));
        // QPainter's outline of a rectangle covers one pixel more each way.
        painter.drawRect(pixelRect(tpp, outline.left, outline.top, outline.width, outline.height).adjusted(0, 0, -1, -1));
    }
}

void Form2::saveAnswer() {
    if (settings_)
        settings_->SaveSetting(kApplicationName, kStartUpSection, kStartUpKey, check1_->isChecked() ? "1" : "0");
}

void Form2::Command1_Click() {
    // Nothing is reported, but an answer is stored only when the entry is in
    // place, so that a failed set-up asks again at the next start.
    const bool entryInPlace = desktop_ && copyShortcutToStartUp(*desktop_);
    hide();
    keyboard_.show();
    // Ticked before saveAnswer() reads the box, so Yes counts as "do not ask again" however the
    // user left it.
    check1_->setChecked(true);
    if (entryInPlace) saveAnswer();
}

void Form2::Command2_Click() {
    // Unlike Yes, No leaves the box as the user set it, so an unticked box is stored as "0".
    saveAnswer();
    hide();
    keyboard_.show();
}

}  // namespace quorvane
