// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout_store.h"

#include <algorithm>
#include <utility>

#include "keyboard/layout_keys.h"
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

void setGeometry(PlacedWidget& control, const ControlGeometry& geometry) {
    control.setHeight(geometry.height);
    control.setWidth(geometry.width);
    control.setTop(geometry.top);
    control.setLeft(geometry.left);
}

void setBox(PlacedWidget& control, const KeyBox& box) {
    control.setWidth(box.width);
    control.setHeight(box.height);
    control.setTop(box.top);
    control.setLeft(box.left);
}

KeyBox boxOf(const PlacedWidget& control) { return {control.left(), control.top(), control.width(), control.height()}; }

// The client area a free place is sought in, in twips: the window as built,
// less its frame.
constexpr float kFreeAreaWidth = 8760;
constexpr float kFreeAreaHeight = 4400;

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
        return geometryOf(*elements_.keys->control(index));
    });
    std::array<PanelPlacement, kPanelCount> panels{};
    const auto controls = elements_.panels();
    for (std::size_t i = 0; i < kPanelCount; ++i) panels[i] = placementOf(*controls[i]);
    const std::string panelRecord = encodePanelLayout(panels);
    if (!settings_) return;
    settings_->write(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, keyRecord);
    settings_->write(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, panelRecord);
    std::vector<NamedGeometry> extras;
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        ControlGeometry geometry = geometryOf(elements_.keys->extraControl(i));
        // The user's choice, not whether the layout shows the key today.
        geometry.visible = !elements_.keys->isExtraKeyHiddenByUser(i);
        extras.push_back({extraLayoutKeys()[i].key.name, geometry});
    }
    settings_->write(kApplicationName, kLayoutSection, kExtraKeyLayoutSettingKey,
                     encodeExtraKeyLayout(textOf(applied_), extras));
}

void LayoutStore::restore() {
    if (!settings_) return;
    const std::string keyRecord = settings_->read(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, "");
    if (keyRecord.empty()) return;
    KeyPad& keys = *elements_.keys;
    // The record holds the keys as they stood in the arrangement it was saved
    // in, read over the built places.
    const Arrangement wanted = wantedArrangement();
    applyArrangement(Arrangement::AsBuilt);
    const std::vector<KeyLayoutEntry> entries = decodeKeyLayout(keyRecord);
    auto entry = entries.begin();
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        processPendingEvents();
        if (!keyExists(index)) continue;
        if (entry != entries.end() && entry->index == index) {
            apply(*keys.control(index), entry->update);
            ++entry;
        }
    }
    const std::string panelRecord = settings_->read(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, "");
    const auto panels = decodePanelLayout(panelRecord);
    const auto controls = elements_.panels();
    for (std::size_t i = 0; i < kPanelCount; ++i) apply(*controls[i], panels[i]);

    // A record from before the extra keys has none: they keep their places, or find free ones.
    const ExtraKeyLayout extras =
        decodeExtraKeyLayout(settings_->read(kApplicationName, kLayoutSection, kExtraKeyLayoutSettingKey, ""));
    arranging_ = true;
    if (arrangementFromText(extras.arrangement) == Arrangement::LikePc) {
        rememberBeforePc(Remembered::BuiltPlaces);
        // The saved record holds the SHT as the PC arrangement had it.
        shiftNarrowed_ = keys.control(pcIsoShift().index)->width() == pcIsoShift().width;
        applied_ = Arrangement::LikePc;
        keys.setPcArrangement(true);
    }
    for (const ExtraKeyEntry& saved : extras.keys) {
        const auto position = std::ranges::find_if(
            extraLayoutKeys(), [&](const ExtraLayoutKey& extra) { return extra.key.name == saved.name; });
        if (position == extraLayoutKeys().end()) continue;
        const auto at = static_cast<std::size_t>(position - extraLayoutKeys().begin());
        KeyEntryUpdate update = saved.update;
        const std::optional<bool> visible = std::exchange(update.visible, std::nullopt);
        apply(keys.extraControl(at), update);
        if (visible) keys.setExtraKeyHiddenByUser(at, !*visible);
    }
    arranging_ = false;
    applyArrangement(wanted);
    fitShiftToIsoKey();
    moveCoveredExtraKeys();
    emit panelsChanged();
}

Arrangement LayoutStore::wantedArrangement() const {
    const bool following = elements_.keys && elements_.keys->isFollowingLayout();
    return chosen_ == Arrangement::LikePc && following ? Arrangement::LikePc : Arrangement::AsBuilt;
}

void LayoutStore::setChosenArrangement(Arrangement arrangement) {
    chosen_ = arrangement;
    applyArrangement(wantedArrangement());
}

void LayoutStore::onKeysChanged() {
    // Keys shown or hidden while arranging are dealt with once it is done.
    if (arranging_) return;
    applyArrangement(wantedArrangement());
    fitShiftToIsoKey();
    moveCoveredExtraKeys();
}

std::vector<const DefaultKeyGeometry*> LayoutStore::movedByPc() {
    std::vector<const DefaultKeyGeometry*> rows;
    for (const DefaultKeyGeometry& row : pcTableKeys()) rows.push_back(&row);
    rows.push_back(&pcIsoShift());
    return rows;
}

void LayoutStore::fitShiftToIsoKey() {
    if (applied_ != Arrangement::LikePc) return;
    const bool narrow = elements_.keys->isExtraKeyWanted(kIsoKeyPosition);
    if (narrow == shiftNarrowed_) return;
    shiftNarrowed_ = narrow;
    PlacedWidget* shift = elements_.keys->control(pcIsoShift().index);
    if (narrow) {
        setGeometry(*shift, toControlGeometry(pcIsoShift()));
        return;
    }
    for (const RememberedKey& remembered : beforePc_)
        if (remembered.control == shift) setGeometry(*shift, remembered.geometry);
}

void LayoutStore::rememberBeforePc(Remembered what) {
    KeyPad& keys = *elements_.keys;
    const bool built = what == Remembered::BuiltPlaces;
    beforePc_.clear();
    for (const DefaultKeyGeometry* row : movedByPc()) {
        PlacedWidget& key = *keys.control(row->index);
        const DefaultKeyGeometry* place = built ? builtGeometryOf(row->index) : nullptr;
        beforePc_.push_back({&key, place ? toControlGeometry(*place) : geometryOf(key)});
    }
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        PlacedWidget& extra = keys.extraControl(i);
        ControlGeometry geometry = geometryOf(extra);
        if (const std::optional<KeyBox> place = extraKeyPlace(i, Arrangement::AsBuilt); built && place)
            geometry = {place->height, place->width, place->top, place->left, true};
        beforePc_.push_back({&extra, geometry});
        hiddenBeforePc_[i] = !built && keys.isExtraKeyHiddenByUser(i);
    }
}

void LayoutStore::applyArrangement(Arrangement arrangement) {
    if (arrangement == applied_ || !elements_.keys) return;
    KeyPad& keys = *elements_.keys;
    applied_ = arrangement;
    arranging_ = true;
    if (arrangement == Arrangement::LikePc) {
        rememberBeforePc(Remembered::AsTheyAre);
        for (const DefaultKeyGeometry& row : pcTableKeys())
            setGeometry(*keys.control(row.index), toControlGeometry(row));
        shiftNarrowed_ = false;
        placeExtraKeysFor(Arrangement::LikePc);
    } else {
        for (const RememberedKey& remembered : beforePc_) setGeometry(*remembered.control, remembered.geometry);
        for (std::size_t i = 0; i < kExtraKeyCount && !beforePc_.empty(); ++i)
            keys.setExtraKeyHiddenByUser(i, hiddenBeforePc_[i]);
        beforePc_.clear();
        shiftNarrowed_ = false;
    }
    keys.setPcArrangement(arrangement == Arrangement::LikePc);
    arranging_ = false;
    fitShiftToIsoKey();
    moveCoveredExtraKeys();
}

void LayoutStore::placeExtraKeysFor(Arrangement arrangement) {
    KeyPad& keys = *elements_.keys;
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        if (const std::optional<KeyBox> place = extraKeyPlace(i, arrangement)) setBox(keys.extraControl(i), *place);
        keys.setExtraKeyHiddenByUser(i, false);
    }
}

std::vector<KeyBox> LayoutStore::takenBoxes(std::optional<std::size_t> except) const {
    std::vector<KeyBox> taken;
    const KeyPad& keys = *elements_.keys;
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (const PlacedWidget* key = keys.control(index); key && key->isVisible()) taken.push_back(boxOf(*key));
    for (const PlacedWidget* control : {elements_.keysOnlyButton, elements_.alwaysOnTopBox, elements_.layoutPanel,
                                        elements_.sizingPanel, elements_.commandsPanel})
        if (control && control->isVisible()) taken.push_back(boxOf(*control));
    for (std::size_t i = 0; i < kExtraKeyCount; ++i)
        if (i != except && keys.extraControl(i).isVisible()) taken.push_back(boxOf(keys.extraControl(i)));
    return taken;
}

void LayoutStore::moveCoveredExtraKeys() {
    if (!elements_.keys) return;
    KeyPad& keys = *elements_.keys;
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) {
        PlacedWidget& extra = keys.extraControl(i);
        if (!extra.isVisible()) continue;
        // Only a key at the place the program gave it; where the user put one, it stays.
        const KeyBox box = boxOf(extra);
        if (const auto place = extraKeyPlace(i, applied_); place && *place != box) continue;
        const std::vector<KeyBox> taken = takenBoxes(i);
        if (std::ranges::none_of(taken, [&](const KeyBox& other) { return box.overlaps(other); })) continue;
        // No free place at all: it stays, drawn over, rather than leaving the window.
        if (const auto free = freePlaceFor(box.width, box.height, taken, kFreeAreaWidth, kFreeAreaHeight))
            setBox(extra, *free);
    }
}

void LayoutStore::applyDefaults() {
    KeyPad& keys = *elements_.keys;
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setHeight(kKeyHeight); });
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setWidth(kKeyWidth); });
    for (const KeyIndex index : kWideKeys) keys.control(index)->setWidth(defaultGeometryOf(index)->width);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keys.control(row.index)->setTop(row.top);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keys.control(row.index)->setLeft(row.left);
    forEachKeyWithEvents(keys, kHighestKeyIndex, [](PlacedWidget& key, int) { key.setVisible(true); });

    const std::array<PlacedWidget*, 3> panels{elements_.layoutPanel, elements_.sizingPanel, elements_.commandsPanel};
    for (PlacedWidget* panel : panels) panel->setVisible(true);
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setLeft(kDefaultPanelPositions[i].left);
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->setTop(kDefaultPanelPositions[i].top);
    PlacedWidget& onTopBox = *elements_.alwaysOnTopBox;
    onTopBox.setVisible(true);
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
    // The keys the table lacks at their places in the arrangement in effect.
    const Arrangement inEffect = applied_;
    arranging_ = true;
    applied_ = Arrangement::AsBuilt;
    beforePc_.clear();
    shiftNarrowed_ = false;
    keys.setPcArrangement(false);
    placeExtraKeysFor(Arrangement::AsBuilt);
    arranging_ = false;
    applyArrangement(inEffect);
    emit panelsChanged();
}

void LayoutStore::forgetSavedKeys() {
    // Names match without regard to case: this empties the saved key layout, not the panels'.
    if (!settings_) return;
    settings_->write(kApplicationName, kLayoutSection, "Key1", "");
    settings_->write(kApplicationName, kLayoutSection, kExtraKeyLayoutSettingKey, "");
}

}  // namespace quorvane
