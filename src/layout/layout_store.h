// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's layout to and from the settings store, and "Set Defaults"
// over the live controls.
#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "layout/arrangement.h"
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
    // The keys the table lacks take their saved places, or free ones.
    void restore();
    void save();
    // Every key, panel and control back where the program was designed to put them.
    void applyDefaults();
    // Empties the saved key records, so the next start builds the keys anew.
    void forgetSavedKeys();

    // The arrangement chosen in the options; it takes effect while the
    // layout is followed (without it, the window is the key table as built).
    void setChosenArrangement(Arrangement arrangement);
    Arrangement arrangementInEffect() const { return applied_; }
    // The layout's keys came or went, or the layout is followed or not.
    void onKeysChanged();

signals:
    // Panels were shown or hidden by a restore or by the defaults.
    void panelsChanged();

private:
    Arrangement wantedArrangement() const;
    // What switching back from the PC arrangement restores: the keys it
    // moves as they stand now, or at their built places (a record saved in it).
    enum class Remembered { AsTheyAre, BuiltPlaces };
    void rememberBeforePc(Remembered what);
    void applyArrangement(Arrangement arrangement);
    // The extra keys at the arrangement's places, shown unless the layout hides them.
    void placeExtraKeysFor(Arrangement arrangement);
    // An extra key the layout shows but that stands on another control moves to a free place.
    void moveCoveredExtraKeys();
    std::vector<KeyBox> takenBoxes(std::optional<std::size_t> except) const;
    // Under the PC arrangement the left SHT narrows while there is a key left of Z.
    void fitShiftToIsoKey();
    // The table's keys the PC arrangement may move.
    static std::vector<const DefaultKeyGeometry*> movedByPc();

    struct RememberedKey {
        PlacedWidget* control;
        ControlGeometry geometry;
    };
    const LayoutElements& elements_;
    Arrangement chosen_ = Arrangement::AsBuilt;
    Arrangement applied_ = Arrangement::AsBuilt;
    // What the PC arrangement moved, as it stood before: switching back puts it there exactly.
    std::vector<RememberedKey> beforePc_;
    std::array<bool, kExtraKeyCount> hiddenBeforePc_{};
    bool shiftNarrowed_ = false;
    bool arranging_ = false;
    SettingsStore* settings_;
    std::function<void(float, float)> setOuterSize_;
};

}  // namespace quorvane
