// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"

namespace quorvane {
namespace {

using testing::Rig;

// Checks how the keyboard's layout is saved, restored and reset through two semicolon-separated
// records in the settings. "key1" holds height, width, top, left and visibility for each saved
// key; "key2" holds left, top and visibility in groups, beginning with the layout, sizing and
// commands panels, as in the constant here. Save Keys writes both records, a later loaded() on the
// same rig applies them, and Set Defaults resets the window but empties just "key1". Expected
// positions are either the built ones or the defaults, which differ by one unit in places, and
// that tells the two apart.
constexpr auto kBuiltPanels = "7320;2520;True;4560;3000;True;960;3000;True;6240;2520;True;";

std::string stored(Rig& rig, const char* key) { return rig.settings.read("Quorvane", "Keys", key, "<none>"); }

TEST(SavedLayout, SaveKeysWritesBothRecordsOfTheBuiltLayout) {
    Rig rig;
    auto form = rig.loaded();
    QTest::mouseClick(form->layoutPanel().saveKeysButton(), Qt::LeftButton);
    const std::string keys = stored(rig, "key1");
    // rfind with position 0 tests for a prefix. The first key reads as height 375, width 375, top
    // 1560, left 960, visible.
    EXPECT_EQ(keys.rfind("375;375;1560;960;True;375;375;2040;3000;True;", 0), 0u);
    EXPECT_NE(keys.find(";6000;True;"), std::string::npos);  // F12 as built
    EXPECT_TRUE(keys.ends_with("375;375;1559;2880;True;"));
    // 83 keys of five fields make 415 separators, because the last field ends in a semicolon too.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ';'), 5 * 83);
    EXPECT_EQ(stored(rig, "key2"), kBuiltPanels);
}

TEST(SavedLayout, ARestartRestoresMovedResizedAndHiddenKeysAndPanelsBeforeTheFirstClick) {
    Rig rig;
    {
        auto form = rig.loaded();
        // The fractions used here, .5 and .25, are exact in binary, so the plain equality checks
        // after the restart are sound and a record rounded to whole numbers would fail them.
        form->keyPad().control(0)->move(100, 1559.5f);
        form->keyPad().control(0)->setWidth(620.25f);
        // Indexes run past the 83 saved keys, so an index is not the key's place in the record.
        form->keyPad().control(112)->setVisible(false);
        form->keyPad().control(1)->setLeft(-45);
        form->sizingPanel().frame().setVisible(false);
        form->alwaysOnTop().control().move(30, 40);
        form->layoutPanel().onSaveKeysClicked();
    }
    auto form = rig.loaded();
    EXPECT_EQ(form->keyPad().control(0)->left(), 100);
    EXPECT_EQ(form->keyPad().control(0)->top(), 1559.5f);
    EXPECT_EQ(form->keyPad().control(0)->width(), 620.25f);
    EXPECT_EQ(form->keyPad().control(1)->left(), -45);
    EXPECT_FALSE(form->keyPad().control(112)->isVisible());
    // A key left alone stays visible, so hiding key 112 did not spill over to others.
    EXPECT_TRUE(form->keyPad().control(25)->isVisible());
    EXPECT_FALSE(form->sizingPanel().frame().isVisible());
    EXPECT_FALSE(form->showConfigurationMenuItem()->isChecked());  // the Options mark follows the panel
    EXPECT_EQ(form->alwaysOnTop().control().left(), 30);
    EXPECT_EQ(form->alwaysOnTop().control().top(), 40);
    // Not saved: the "Always on Top" state and the KeysOnly button.
    EXPECT_EQ(form->keysOnlyMode().control().left(), 6720);
}

TEST(SavedLayout, DamagedFieldsLeaveTheirPropertyAndTheRestStillLoads) {
    Rig rig;
    // Key A: height garbage, width fine, top empty, left fine, visible "0"; key B short of fields after width.
    rig.settings.write("Quorvane", "Keys", "key1", "abc;500;;77;0;400;410");
    // Layout panel: left 1, top 2, hidden, so "FALSE" counts whatever its case. Sizing panel: nan
    // and inf are refused and it stays visible. Commands panel: 1e39 is beyond a float's range of
    // about 3.4e38, so left stays 960.
    rig.settings.write("Quorvane", "Keys", "key2", "1;2;FALSE;nan;inf;7;1e39");
    auto form = rig.loaded();
    EXPECT_EQ(form->keyPad().control(0)->height(), 375);
    EXPECT_EQ(form->keyPad().control(0)->width(), 500);
    EXPECT_EQ(form->keyPad().control(0)->top(), 1560);
    // A refused field still uses up its place: 77 is the fourth field and lands on left although
    // the first and third were unusable.
    EXPECT_EQ(form->keyPad().control(0)->left(), 77);
    EXPECT_FALSE(form->keyPad().control(0)->isVisible());
    EXPECT_EQ(form->keyPad().control(1)->height(), 400);
    EXPECT_EQ(form->keyPad().control(1)->width(), 410);
    // Key B's record ends after height 400 and width 410, so its top stays as built; the key after
    // it has no fields and is untouched.
    EXPECT_EQ(form->keyPad().control(1)->top(), 2040);
    EXPECT_EQ(form->keyPad().control(2)->left(), 2040);
    EXPECT_EQ(form->layoutPanel().frame().left(), 1);
    EXPECT_EQ(form->layoutPanel().frame().top(), 2);
    EXPECT_FALSE(form->layoutPanel().frame().isVisible());
    EXPECT_EQ(form->sizingPanel().frame().left(), 4560);
    EXPECT_TRUE(form->sizingPanel().frame().isVisible());
    EXPECT_EQ(form->commandsPanel().frame().left(), 960);
}

TEST(SavedLayout, RefusedSizesAreSkippedAndNegativePositionsKept) {
    Rig rig;
    // Height -5 and width 99999999 are refused and both stay 375, while top -300 and left -400 are
    // taken, since a key may lie partly outside its area.
    rig.settings.write("Quorvane", "Keys", "key1", "-5;99999999;-300;-400;True;");
    auto form = rig.loaded();
    EXPECT_EQ(form->keyPad().control(0)->height(), 375);
    EXPECT_EQ(form->keyPad().control(0)->width(), 375);
    EXPECT_EQ(form->keyPad().control(0)->top(), -300);
    EXPECT_EQ(form->keyPad().control(0)->left(), -400);
}

TEST(SavedLayout, SetDefaultsRestoresEverythingAndEmptiesTheKeyRecordOnly) {
    Rig rig;
    auto form = rig.loaded();
    form->keyPad().control(5)->move(10, 10);
    form->keyPad().control(5)->setVisible(false);
    form->commandsPanel().frame().setVisible(false);
    // Save Keys does not record this button, yet Set Defaults has to bring back its visibility and
    // width.
    form->keysOnlyMode().control().setVisible(false);
    form->keysOnlyMode().control().setWidth(900);
    form->layoutPanel().onSaveKeysClicked();
    const std::string panels = stored(rig, "key2");

    QTest::mouseClick(form->layoutPanel().setDefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(form->keyPad().control(5)->left(), 2400);
    EXPECT_TRUE(form->keyPad().control(5)->isVisible());
    // The defaults put this key at 5999, one unit left of the built 6000, so the value proves that
    // Set Defaults ran and not a plain reload.
    EXPECT_EQ(form->keyPad().control(104)->left(), 5999);
    EXPECT_EQ(form->sizingPanel().frame().left(), 4559);
    EXPECT_EQ(form->commandsPanel().frame().left(), 959);
    EXPECT_TRUE(form->commandsPanel().frame().isVisible());
    EXPECT_TRUE(form->showInfoMenuItem()->isChecked());
    EXPECT_TRUE(form->keysOnlyMode().control().isVisible());
    EXPECT_EQ(form->keysOnlyMode().control().width(), 495);
    EXPECT_EQ(stored(rig, "key1"), "");
    EXPECT_EQ(stored(rig, "key2"), panels);

    // Without Save Keys the next start shows the layout as built.
    auto restarted = rig.loaded();
    EXPECT_EQ(restarted->keyPad().control(104)->left(), 6000);
    EXPECT_EQ(restarted->sizingPanel().frame().left(), 4560);
    EXPECT_TRUE(restarted->keyPad().control(5)->isVisible());
    // "key2" was saved with this panel hidden and was not emptied, so its being visible shows that
    // the panel record is not applied while the key record is empty.
    EXPECT_TRUE(restarted->commandsPanel().frame().isVisible());
}

TEST(SavedLayout, SetDefaultsThenSaveKeysRestoresTheDefaultsNextTime) {
    Rig rig;
    {
        auto form = rig.loaded();
        form->setDefaultsMenuItem()->trigger();
        // Saving fills "key1" again with the defaults, so the restart shows 5999, 4559 and 959 and
        // not the built 6000, 4560 and 960.
        form->layoutPanel().onSaveKeysClicked();
    }
    auto form = rig.loaded();
    EXPECT_EQ(form->keyPad().control(104)->left(), 5999);
    EXPECT_EQ(form->sizingPanel().frame().left(), 4559);
    EXPECT_EQ(form->commandsPanel().frame().left(), 959);
}

TEST(SavedLayout, SetDefaultsKeepsTheModeAndAFailedWriteChangesNothing) {
    Rig rig;
    auto form = rig.loaded();
    form->layoutPanel().moveableOption()->click();
    form->layoutPanel().onSaveKeysClicked();
    rig.settings.setWritesFail(true);
    form->layoutPanel().onSetDefaultsClicked();
    // Automatic is the mode the Moveable option set; a freshly loaded keyboard is locked, with
    // Manual.
    EXPECT_EQ(form->keyPad().control(0)->dragMode(), DragMode::Automatic);
    EXPECT_NE(stored(rig, "key1"), "");
}

}  // namespace
}  // namespace quorvane
