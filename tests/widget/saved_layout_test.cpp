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

constexpr auto kBuiltPanels = "7320;2520;True;4560;3000;True;960;3000;True;6240;2520;True;";

std::string stored(Rig& rig, const char* key) { return rig.settings.GetSetting("Quorvane", "Keys", key, "<none>"); }

TEST(SavedLayout, SaveKeysWritesBothRecordsOfTheBuiltLayout) {
    Rig rig;
    auto form = rig.loaded();
    QTest::mouseClick(form->commandButton(17), Qt::LeftButton);
    const std::string keys = stored(rig, "key1");
    EXPECT_EQ(keys.rfind("375;375;1560;960;True;375;375;2040;3000;True;", 0), 0u);
    EXPECT_NE(keys.find(";6000;True;"), std::string::npos);  // F12 as built
    EXPECT_TRUE(keys.ends_with("375;375;1559;2880;True;"));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ';'), 5 * 83);
    EXPECT_EQ(stored(rig, "key2"), kBuiltPanels);
}

TEST(SavedLayout, ARestartRestoresMovedResizedAndHiddenKeysAndPanelsBeforeTheFirstClick) {
    Rig rig;
    {
        auto form = rig.loaded();
        form->keyControl(0)->Move(100, 1559.5f);
        form->keyControl(0)->setWidth(620.25f);
        form->keyControl(112)->setVisible(false);
        form->keyControl(1)->setLeft(-45);
        form->Frame2().setVisible(false);
        form->Check1().Move(30, 40);
        form->Command17_Click();
    }
    auto form = rig.loaded();
    EXPECT_EQ(form->keyControl(0)->Left(), 100);
    EXPECT_EQ(form->keyControl(0)->Top(), 1559.5f);
    EXPECT_EQ(form->keyControl(0)->Width(), 620.25f);
    EXPECT_EQ(form->keyControl(1)->Left(), -45);
    EXPECT_FALSE(form->keyControl(112)->Visible());
    EXPECT_TRUE(form->keyControl(25)->Visible());
    EXPECT_FALSE(form->Frame2().Visible());
    EXPECT_FALSE(form->showConfiguartionMenu()->isChecked());  // the Options mark follows the panel
    EXPECT_EQ(form->Check1().Left(), 30);
    EXPECT_EQ(form->Check1().Top(), 40);
    // Not saved: the "Always on Top" state and the KeysOnly button.
    EXPECT_EQ(form->Command19().Left(), 6720);
}

TEST(SavedLayout, DamagedFieldsLeaveTheirPropertyAndTheRestStillLoads) {
    Rig rig;
    // Key A: height garbage, width fine, top empty, left fine, visible "0"; key B short of fields after width.
    rig.settings.SaveSetting("Quorvane", "Keys", "key1", "abc;500;;77;0;400;410");
    rig.settings.SaveSetting("Quorvane", "Keys", "key2", "1;2;FALSE;nan;inf;7;1e39");
    auto form = rig.loaded();
    EXPECT_EQ(form->keyControl(0)->Height(), 375);
    EXPECT_EQ(form->keyControl(0)->Width(), 500);
    EXPECT_EQ(form->keyControl(0)->Top(), 1560);
    EXPECT_EQ(form->keyControl(0)->Left(), 77);
    EXPECT_FALSE(form->keyControl(0)->Visible());
    EXPECT_EQ(form->keyControl(1)->Height(), 400);
    EXPECT_EQ(form->keyControl(1)->Width(), 410);
    EXPECT_EQ(form->keyControl(1)->Top(), 2040);
    EXPECT_EQ(form->keyControl(2)->Left(), 2040);
    EXPECT_EQ(form->Frame1().Left(), 1);
    EXPECT_EQ(form->Frame1().Top(), 2);
    EXPECT_FALSE(form->Frame1().Visible());
    EXPECT_EQ(form->Frame2().Left(), 4560);
    EXPECT_TRUE(form->Frame2().Visible());
    EXPECT_EQ(form->Frame3().Left(), 960);
}

TEST(SavedLayout, RefusedSizesAreSkippedAndNegativePositionsKept) {
    Rig rig;
    rig.settings.SaveSetting("Quorvane", "Keys", "key1", "-5;99999999;-300;-400;True;");
    auto form = rig.loaded();
    EXPECT_EQ(form->keyControl(0)->Height(), 375);
    EXPECT_EQ(form->keyControl(0)->Width(), 375);
    EXPECT_EQ(form->keyControl(0)->Top(), -300);
    EXPECT_EQ(form->keyControl(0)->Left(), -400);
}

TEST(SavedLayout, SetDefaultsRestoresEverythingAndEmptiesTheKeyRecordOnly) {
    Rig rig;
    auto form = rig.loaded();
    form->keyControl(5)->Move(10, 10);
    form->keyControl(5)->setVisible(false);
    form->Frame3().setVisible(false);
    form->Command19().setVisible(false);
    form->Command19().setWidth(900);
    form->Command17_Click();
    const std::string panels = stored(rig, "key2");

    QTest::mouseClick(form->commandButton(15), Qt::LeftButton);
    EXPECT_EQ(form->keyControl(5)->Left(), 2400);
    EXPECT_TRUE(form->keyControl(5)->Visible());
    EXPECT_EQ(form->keyControl(104)->Left(), 5999);
    EXPECT_EQ(form->Frame2().Left(), 4559);
    EXPECT_EQ(form->Frame3().Left(), 959);
    EXPECT_TRUE(form->Frame3().Visible());
    EXPECT_TRUE(form->showInfoMenu()->isChecked());
    EXPECT_TRUE(form->Command19().Visible());
    EXPECT_EQ(form->Command19().Width(), 495);
    EXPECT_EQ(stored(rig, "key1"), "");
    EXPECT_EQ(stored(rig, "key2"), panels);

    // Without Save Keys the next start shows the layout as built.
    auto restarted = rig.loaded();
    EXPECT_EQ(restarted->keyControl(104)->Left(), 6000);
    EXPECT_EQ(restarted->Frame2().Left(), 4560);
    EXPECT_TRUE(restarted->keyControl(5)->Visible());
    EXPECT_TRUE(restarted->Frame3().Visible());
}

TEST(SavedLayout, SetDefaultsThenSaveKeysRestoresTheDefaultsNextTime) {
    Rig rig;
    {
        auto form = rig.loaded();
        form->setDefaultsMenu()->trigger();
        form->Command17_Click();
    }
    auto form = rig.loaded();
    EXPECT_EQ(form->keyControl(104)->Left(), 5999);
    EXPECT_EQ(form->Frame2().Left(), 4559);
    EXPECT_EQ(form->Frame3().Left(), 959);
}

TEST(SavedLayout, SetDefaultsKeepsTheModeAndAFailedWriteChangesNothing) {
    Rig rig;
    auto form = rig.loaded();
    form->Option3()->click();
    form->Command17_Click();
    rig.settings.setWritesFail(true);
    form->Command15_Click();
    EXPECT_EQ(form->keyControl(0)->dragMode(), DragMode::Automatic);
    EXPECT_NE(stored(rig, "key1"), "");
}

}  // namespace
}  // namespace quorvane
