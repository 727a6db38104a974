// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/dwell_fill.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace quorvane {
namespace {

// Paints a translucent bar over a button to show how far a dwell has come. makeDwellFill creates
// the layer hidden, as the button's child; showDwellFill hands it a fraction, which sets its
// visibility and asks for a repaint. A filter on the button keeps the layer at the button's size.
class DwellFill final : public QWidget {
public:
    explicit DwellFill(QWidget* button) : QWidget(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        button->installEventFilter(this);
        setGeometry(button->rect());
        hide();
    }

    void setFraction(double fraction) {
        fraction_ = std::clamp(fraction, 0.0, 1.0);
        setVisible(fraction_ > 0);
        raise();
        update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The button may be resized by a zoom; the layer follows.
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(110);
        // Leaves a 2 pixel margin on each side: a button 104 wide has 100 to fill, so 0.25 paints
        // 25.
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        painter.fillRect(QRect(inside.topLeft(), QSize(qRound(inside.width() * fraction_), inside.height())), fill);
    }

private:
    double fraction_ = 0;
};

}  // namespace

QWidget* makeDwellFill(QWidget* button) { return new DwellFill(button); }

void showDwellFill(QWidget* fill, double fraction) {
    // A null pointer or a widget of another type fails the cast and is ignored.
    if (auto* dwell = dynamic_cast<DwellFill*>(fill)) dwell->setFraction(fraction);
}

}  // namespace quorvane
