// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scan highlight: a thick outline drawn inside each highlighted key, on a
// see-through layer over the whole client area. Mouse events pass through it,
// so a click on a key still reaches the key.
#include <QList>
#include <QRect>
#include <QWidget>

namespace quorvane {

class ScanHighlightOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers `area` and follows its size.
    explicit ScanHighlightOverlay(QWidget* area);

    // Rectangles in the area's pixels; empty hides the highlight.
    void setRects(QList<QRect> rects);
    const QList<QRect>& rects() const { return rects_; }

    static constexpr int kOutlineWidth = 4;
    static QColor outlineColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> rects_;
};

}  // namespace quorvane
