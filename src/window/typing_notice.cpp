// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/typing_notice.h"

#include <QMenuBar>
#include <QPainter>

#include <algorithm>

namespace quorvane {
namespace {

// Between the last menu and the notice, and after the notice.
constexpr int kGap = 8;

}  // namespace

TypingNotice::TypingNotice(QMenuBar* bar) : QLabel(bar), bar_(bar), menusWidth_(bar->sizeHint().width()) {
    setObjectName(QStringLiteral("typingProblem"));
    setContentsMargins(4, 0, 4, 0);
}

void TypingNotice::setProblem(const QString& problem) {
    if (problem.isEmpty()) {
        hide();
        return;
    }
    // "why: keys reach only …": what it means for the user first, as the end may be cut off.
    const qsizetype consequence = problem.lastIndexOf(QStringLiteral(": keys reach"));
    const QString shown =
        consequence < 0 ? problem : problem.mid(consequence + 2) + QStringLiteral(": ") + problem.left(consequence);
    full_ = QStringLiteral("\u26a0 ") + shown;
    setText(full_);
    setToolTip(problem);
    setAccessibleName(problem);
    show();
    updateGeometry();
}

int TypingNotice::room() const { return std::max(0, bar_->width() - menusWidth_ - 2 * kGap); }

QSize TypingNotice::sizeHint() const {
    const QSize natural = QLabel::sizeHint();
    return {std::min(natural.width(), room()), natural.height()};
}

QSize TypingNotice::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void TypingNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(full_, Qt::ElideRight, area.width()));
}

}  // namespace quorvane
