// "Save Keys" and SetKeys: the keyboard window's layout to and from the settings store.
#include <QAction>
#include <QCheckBox>

#include "keyboard/keyboard_window.h"
#include "layout/layout_records.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

ControlGeometry geometryOf(const FormControl& control) {
    return {control.Height(), control.Width(), control.Top(), control.Left(), control.Visible()};
}

PanelPlacement placementOf(const FormControl& control) {
    return {control.Left(), control.Top(), control.Visible()};
}

// Every assignment stands alone: what the record lacks, or what the control refuses, stays as it is.
void apply(FormControl& control, const KeyEntryUpdate& update) {
    if (update.height) control.setHeight(*update.height);
    if (update.width) control.setWidth(*update.width);
    if (update.top) control.setTop(*update.top);
    if (update.left) control.setLeft(*update.left);
    if (update.visible) control.setVisible(*update.visible);
}

void apply(FormControl& control, const PanelUpdate& update) {
    if (update.left) control.setLeft(*update.left);
    if (update.top) control.setTop(*update.top);
    if (update.visible) control.setVisible(*update.visible);
}

}  // namespace

void Form1::Command17_Click() {
    // Pending events run before each key; the key is read as it is after them.
    const std::string keyRecord = encodeKeyLayout([this](KeyIndex index) {
        DoEvents();
        return geometryOf(*keyControl(index));
    });
    const std::string panelRecord = encodePanelLayout(
        {placementOf(frame1_), placementOf(frame2_), placementOf(frame3_), placementOf(check1_)});
    if (!services_.settings) return;
    services_.settings->SaveSetting(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, keyRecord);
    services_.settings->SaveSetting(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, panelRecord);
}

void Form1::SetKeys() {
    if (!services_.settings) return;
    const std::string keyRecord =
        services_.settings->GetSetting(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, "");
    if (keyRecord.empty()) return;

    const std::vector<KeyLayoutEntry> entries = decodeKeyLayout(keyRecord);
    auto entry = entries.begin();
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        DoEvents();
        if (!keyExists(index)) continue;
        if (entry != entries.end() && entry->index == index) {
            apply(*keyControl(index), entry->update);
            ++entry;
        }
    }

    const std::string panelRecord =
        services_.settings->GetSetting(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, "");
    const auto panels = decodePanelLayout(panelRecord);
    apply(frame1_, panels[static_cast<std::size_t>(Panel::Frame1)]);
    apply(frame2_, panels[static_cast<std::size_t>(Panel::Frame2)]);
    apply(frame3_, panels[static_cast<std::size_t>(Panel::Frame3)]);
    apply(check1_, panels[static_cast<std::size_t>(Panel::Check1)]);

    // A ticked Options item should mean a shown panel.
    showMoveableMenu_->setChecked(frame1_.Visible());
    showConfiguartionMenu_->setChecked(frame2_.Visible());
    showInfoMenu_->setChecked(frame3_.Visible());
}

}  // namespace quorvane
