// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice in the menu bar's corner that says why keys do not reach every
// program. It takes only the room the menus leave, cutting its text short
// with "…" (the whole text in its tooltip and accessible name): a long reason
// must never push the menus off the bar. What the problem means ("keys reach
// only X11 programs") comes first, its reason after.
#include <QLabel>

class QMenuBar;

namespace quorvane {

class TypingNotice final : public QLabel {
    Q_OBJECT
public:
    explicit TypingNotice(QMenuBar* bar);
    // An empty text hides the notice.
    void setProblem(const QString& problem);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int room() const;

    QMenuBar* bar_;
    QString full_;
    // The menus' own width, measured before the notice joined the bar.
    int menusWidth_;
};

}  // namespace quorvane
