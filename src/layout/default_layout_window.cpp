// "Set Defaults": every key, panel and control back where the program was designed to put them.
#include <QAction>

#include "keyboard/keyboard_window.h"
#include "layout/default_layout.h"
#include "layout/layout_records.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

// Runs `step` for every index up to the highest, letting pending events run before each.
template <typename Step>
void passOverKeys(Form1& form, Step step) {
    for (int index = 0; index <= kHighestKeyIndex; ++index) {
        DoEvents();
        if (FormControl* key = form.keyControl(index)) step(*key, index);
    }
}

}  // namespace

void Form1::MoveKeysToDefault() {
    passOverKeys(*this, [](FormControl& key, int) { key.setHeight(kKeyHeight); });
    passOverKeys(*this, [](FormControl& key, int) { key.setWidth(kKeyWidth); });
    for (const KeyIndex index : kWideKeys) keyControl(index)->setWidth(defaultGeometryOf(index)->width);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keyControl(row.index)->setTop(row.top);
    for (const DefaultKeyGeometry& row : defaultKeyLayout()) keyControl(row.index)->setLeft(row.left);
    passOverKeys(*this, [](FormControl& key, int) { key.setVisible(true); });

    const std::array<FormControl*, 3> frames{&frame1_, &frame2_, &frame3_};
    for (FormControl* frame : frames) frame->setVisible(true);
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i]->setLeft(kDefaultPanelPositions[i].left);
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i]->setTop(kDefaultPanelPositions[i].top);
    check1_.setVisible(true);

    setOuterSize(kWindowOuterWidth, kWindowOuterHeight);

    const PanelPosition check1 = defaultPosition(Panel::Check1);
    check1_.setTop(check1.top);
    check1_.setLeft(check1.left);
    check1_.setWidth(kCheck1Width);

    command19_.setTop(kKeysOnlyButton.top);
    command19_.setWidth(kKeysOnlyButton.width);
    command19_.setLeft(kKeysOnlyButton.left);
    command19_.setHeight(kKeysOnlyButton.height);
    // Defaults bring back everything the user can hide, and the marks that say so.
    command19_.setVisible(true);
    for (QAction* item : {showInfoMenu_, showConfiguartionMenu_, showMoveableMenu_}) item->setChecked(true);
}

void Form1::Command15_Click() {
    MoveKeysToDefault();
    Option2_Click();
    // Names match without regard to case: this empties the saved key layout, not the panels'.
    if (services_.settings) services_.settings->SaveSetting(kApplicationName, kLayoutSection, "Key1", "");
}

}  // namespace quorvane
