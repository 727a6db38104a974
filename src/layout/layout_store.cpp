// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout_store.h"

#include "layout/default_layout.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

// Carries the layout between the live controls, the settings store and the built-in defaults. save
// turns the controls' state into two text records, and restore decodes those records and applies
// them field by field; applyDefaults works on the controls alone and forgetSavedKeys on the
// settings alone. The settings pointer may be null, which makes the stored side do nothing. The
// pointers in elements_ are used unchecked, so they must be filled in before save or applyDefaults
// runs, or a restore that finds a key record.
ControlGeometry geometryOf(const PlacedWidget& control) {
    return {control.height(), control.width(), control.top(), control.left(), control.isVisible()};
}

// Size is left out because the panel record has no fields for it.
PanelPlacement placementOf(const PlacedWidget& control) { return {control.left(), control.top(), control.isVisible()}; }

// Every assignment stands alone: what the record lacks, or what the control refuses, stays as it is.
void apply(PlacedWidget& control, const KeyEntryUpdate& update) {
    if (update.height) control.setHeight(*update.height);
    if (update.width) control.setWidth(*update.width);
    if (update.top) control.setTop(*update.top);
    if (update.left) control.setLeft(*update.left);
    // The condition tests whether a value is present, not the value itself, so a stored false does
    // hide the control, just as a stored 0 is a real position.
    if (update.visible) control.setVisible(*update.visible);
}

void apply(PlacedWidget& control, const PanelUpdate& update) {
    if (update.left) control.setLeft(*update.left);
    if (update.top) control.setTop(*update.top);
    if (update.visible) control.setVisible(*update.visible);
}

}  // namespace

// The elements are kept by reference: parts the window fills in later are seen here, and the
// structure must outlive this object.
LayoutStore::LayoutStore(const LayoutElements& elements, SettingsStore* settings,
                         std::function<void(float, float)> setOuterSize, QObject* parent)
    : QObject(parent), elements_(elements), settings_(settings), setOuterSize_(std::move(setOuterSize)) {}

void LayoutStore::save() {
    // Pending events run before each key; the key is read as it is after them.
    const std::string keyRecord = encodeKeyLayout([this](KeyIndex index) {
        processPendingEvents();
        // The encoder asks only for keys in the key table, so the pad must hold a control for each
        // of them.
        return geometryOf(*elements_.keys->control(index));
    });
    std::array<PanelPlacement, kPanelCount> panels{};
    const auto controls = elements_.panels();
    // Both arrays follow the order of Panel, which is also the order of the record.
    for (std::size_t i = 0; i < kPanelCount; ++i) panels[i] = placementOf(*controls[i]);
    const std::string panelRecord = encodePanelLayout(panels);
    if (!settings_) return;
    settings_->write(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, keyRecord);
    settings_->write(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, panelRecord);
}

void LayoutStore::restore() {
    if (!settings_) return;
    const std::string keyRecord = settings_->read(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, "");
    // An empty key record ends the restore before the panel record is read, so saved panel
    // positions are not applied without saved keys.
    if (keyRecord.empty()) return;
    const std::vector<KeyLayoutEntry> entries = decodeKeyLayout(keyRecord);
    auto entry = entries.begin();
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        processPendingEvents();
        if (!keyExists(index)) continue;
        // Entries and loop both ascend, so one iterator is enough. It advances only on a match:
        // with entries for 5 and 7, it waits at 7 while the loop passes 6.
        if (entry != entries.end() && entry->index == index) {
            apply(*elements_.keys->control(index), entry->update);
            ++entry;
        }
    }
    const std::string panelRecord = settings_->read(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, "");
    const auto panels = decodePanelLayout(panelRecord);
    const auto controls = elements_.panels();
    for (std::size_t i = 0; i < kPanelCount; ++i) apply(*controls[i], panels[i]);
    // Sent once every panel is settled, whether or not any visibility really changed.
    emit panelsChanged();
}

void LayoutStore::applyDefaults() {
    KeyPad& keys = *elements_.keys;
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setHeight(kKeyHeight); });
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setWidth(kKeyWidth); });
    // Must follow the uniform width pass, which would otherwise flatten these keys to the standard
    // width. Each index listed here needs a row in the default table, since the lookup result is
    // dereferenced unchecked.
    for (const KeyIndex index : kWideKeys) keys.control(index)->setWidth(defaultGeometryOf(index)->width);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keys.control(row.index)->setTop(row.top);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keys.control(row.index)->setLeft(row.left);
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setVisible(true); });

    // The order must match the first three default positions, which are picked by index below. The
    // "Always on Top" box is handled apart because it also gets a width.
    const std::array<PlacedWidget*, 3> panels{elements_.layoutPanel, elements_.sizingPanel, elements_.commandsPanel};
    for (PlacedWidget* panel : panels) panel->setVisible(true);
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setLeft(kDefaultPanelPositions[i].left);
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setTop(kDefaultPanelPositions[i].top);
    PlacedWidget& onTopBox = *elements_.alwaysOnTopBox;
    onTopBox.setVisible(true);
    // The callback is called unchecked, so the constructor must be given a callable one.
    setOuterSize_(kWindowOuterWidth, kWindowOuterHeight);
    const PanelPosition onTop = defaultPosition(Panel::AlwaysOnTopBox);
    onTopBox.setTop(onTop.top);
    onTopBox.setLeft(onTop.left);
    onTopBox.setWidth(kAlwaysOnTopBoxWidth);
    PlacedWidget& keysOnly = *elements_.keysOnlyButton;
    keysOnly.setTop(kKeysOnlyButton.top);
    keysOnly.setWidth(kKeysOnlyButton.width);
    keysOnly.setLeft(kKeysOnlyButton.left);
    keysOnly.setHeight(kKeysOnlyButton.height);
    // Defaults bring back everything the user can hide, and the marks that say so.
    keysOnly.setVisible(true);
    emit panelsChanged();
}

// The controls stay as they are, and a later save fills the record again.
void LayoutStore::forgetSavedKeys() {
    // Names match without regard to case: this empties the saved key layout, not the panels'.
    if (settings_) settings_->write(kApplicationName, kLayoutSection, "Key1", "");
}

}  // namespace quorvane
