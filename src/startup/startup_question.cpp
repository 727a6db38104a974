// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/startup_question.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "platform/placed_widget.h"
#include "widgets/caption_widgets.h"
#include "settings/settings_store.h"
#include "startup/run_at_logon.h"

namespace quorvane {
namespace {

// Lays out a frameless question window in twips, converted to pixels at the screen's scale, and
// handles its two buttons. Yes installs the autostart entry and stores an answer only if that
// worked; No stores whatever the box says. Both hide the window and emit answered(). Ordinary
// close requests are refused, so the program's end has to go through closeWithProgram().
constexpr float kWidth = 6510;
constexpr float kHeight = 2430;

struct Outline {
    float left, top, width, height;
    int lineWidth;
};
// At 15 twips per pixel the outer frame is 417 by 145 pixels at (8, 8) and the inner one 401 by
// 129 at (16, 16), which leaves 8 pixels between their edges on all four sides.
constexpr Outline kOuterOutline{120, 120, 6255, 2175, 2};
constexpr Outline kInnerOutline{240, 240, 6015, 1935, 1};

}  // namespace

StartupQuestion::StartupQuestion(SettingsStore* settings, Desktop* desktop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), settings_(settings), desktop_(desktop) {
    setWindowTitle(QStringLiteral("Quorvane"));
    setFont(formFont());
    const TwipsPerPixel tpp = screenTwipsPerPixel(this);
    auto place = [tpp](QWidget* widget, float left, float top, float width, float height) {
        widget->setGeometry(pixelRect(tpp, left, top, width, height));
    };
    setFixedSize(twipsToPixels(kWidth, tpp.x), twipsToPixels(kHeight, tpp.y));

    questionLabel_ = new QLabel(QStringLiteral("Would you like to have Quorvane run at Startup?"), this);
    QFont labelFont = formFont();
    labelFont.setPointSizeF(13.5);
    labelFont.setWeight(QFont::Normal);
    questionLabel_->setFont(labelFont);
    questionLabel_->setWordWrap(true);
    questionLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(questionLabel_, 360, 360, 5895, 735);

    yesButton_ = new QPushButton(QStringLiteral("&Yes"), this);
    noButton_ = new QPushButton(QStringLiteral("&No"), this);
    dontAskBox_ = new QCheckBox(QStringLiteral("Do not ask this Qestion Again"), this);
    place(yesButton_, 1560, 1200, 1215, 495);
    place(noButton_, 3240, 1200, 1215, 495);
    place(dontAskBox_, 1800, 1800, 2655, 255);
    setTabOrder(yesButton_, noButton_);
    setTabOrder(noButton_, dontAskBox_);
    yesButton_->setDefault(true);

    connect(yesButton_, &QPushButton::clicked, this, [this] { onYesClicked(); });
    connect(noButton_, &QPushButton::clicked, this, [this] { onNoClicked(); });
}

void StartupQuestion::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Both centres are subtracted in pixels: a 434 by 162 window on a 1920 by 1080 screen at the
    // origin moves to (959 - 216, 539 - 80) = (743, 459). With no screen at all the window stays
    // where it is.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    yesButton_->setFocus();
}

void StartupQuestion::closeEvent(QCloseEvent* event) {
    // Closed by the window manager, the question would leave the program
    // running with no window at all; it goes away through its buttons.
    if (programEnding_)
        event->accept();
    else
        event->ignore();
}

void StartupQuestion::closeWithProgram() {
    // The flag has to be set first, because close() runs closeEvent before it returns and would be
    // refused.
    programEnding_ = true;
    close();
}

void StartupQuestion::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TwipsPerPixel tpp = screenTwipsPerPixel(this);
    for (const Outline& outline : {kOuterOutline, kInnerOutline}) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), outline.lineWidth));
        // QPainter's outline of a rectangle covers one pixel more each way.
        painter.drawRect(
            pixelRect(tpp, outline.left, outline.top, outline.width, outline.height).adjusted(0, 0, -1, -1));
    }
}

void StartupQuestion::saveAnswer() {
    if (settings_)
        settings_->write(kApplicationName, kStartUpSection, kStartUpKey, dontAskBox_->isChecked() ? "1" : "0");
}

void StartupQuestion::onYesClicked() {
    // Nothing is reported, but an answer is stored only when the entry is in
    // place, so that a failed set-up asks again at the next start.
    const bool entryInPlace = desktop_ && installAutostartEntry(*desktop_);
    hide();
    // Directly connected slots run here, before the answer is stored, and must not delete the
    // window, whose members are still used below.
    emit answered();
    // Yes ends the asking whatever the box showed: saveAnswer reads the box, so ticking it first
    // makes the stored value "1".
    dontAskBox_->setChecked(true);
    if (entryInPlace) saveAnswer();
}

void StartupQuestion::onNoClicked() {
    // With the box clear this stores "0", and the question comes back at the next start.
    saveAnswer();
    hide();
    emit answered();
}

}  // namespace quorvane
