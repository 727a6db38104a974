// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options → Colours and Options → Legend Size: how the keys and the window
// around them are drawn, for people who need more contrast or larger type.
// Only colours and type size change; sizes, places and records never do.
#include <QObject>
#include <QPalette>
#include <array>

#include "look/colour_scheme.h"

class QAction;
class QActionGroup;
class QMenu;

namespace quorvane {

class KeyPad;
class SettingsStore;

// Draws every window of the program in `scheme`: the application's palette
// and the style's edges and focus frames; System puts `desktopPalette` back.
void applyColourScheme(ColourScheme scheme, const QPalette& desktopPalette);

class LookOptions : public QObject {
    Q_OBJECT
public:
    LookOptions(KeyPad& keys, SettingsStore* settings, QObject* parent);

    // Makes the "Colours" and "Legend Size" menus, owned by `options`; the window places them.
    void makeMenuItems(QMenu* options);
    // Reads the stored choices and draws the window accordingly.
    void load();
    ColourScheme scheme() const { return scheme_; }
    int legendPercent() const { return legendPercent_; }
    QMenu* coloursMenu() const { return coloursMenu_; }
    QMenu* legendSizeMenu() const { return legendSizeMenu_; }

public slots:
    // The menu items' handlers: store the choice and show it at once.
    void setScheme(ColourScheme scheme);
    void setLegendPercent(int percent);

private:
    void apply();
    void syncMenuItems();

    KeyPad& keys_;
    SettingsStore* settings_;
    // The desktop's own palette, put back when System is chosen again.
    const QPalette desktopPalette_;
    ColourScheme scheme_ = ColourScheme::System;
    int legendPercent_ = kNormalLegendPercent;
    std::array<QAction*, 3> schemeItems_{};
    std::array<QAction*, 3> sizeItems_{};
    QMenu* coloursMenu_ = nullptr;
    QMenu* legendSizeMenu_ = nullptr;
};

}  // namespace quorvane
