// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's layout to and from the settings store, and "Set Defaults"
// over the live controls.
#include <QObject>
#include <functional>

#include "layout/layout_elements.h"

namespace quorvane {

class SettingsStore;

class LayoutStore : public QObject {
    Q_OBJECT
public:
    // `setOuterSize` gives the window an outer size in twips, frame included.
    LayoutStore(const LayoutElements& elements, SettingsStore* settings,
                std::function<void(float widthTwips, float heightTwips)> setOuterSize, QObject* parent = nullptr);

    // Puts keys and panels where the saved records say; nothing without a key record.
    void restore();
    void save();
    // Every key, panel and control back where the program was designed to put them.
    void applyDefaults();
    // Empties the saved key record, so the next start builds the keys anew.
    void forgetSavedKeys();

signals:
    // Panels were shown or hidden by a restore or by the defaults.
    void panelsChanged();

private:
    const LayoutElements& elements_;
    SettingsStore* settings_;
    std::function<void(float, float)> setOuterSize_;
};

}  // namespace quorvane
