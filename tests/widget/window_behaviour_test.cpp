// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QLabel>

#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "common/product_info.h"

namespace quorvane {
namespace {

using testing::Rig;

// Drives the whole keyboard window through clicks, menu items and direct handler calls, then
// checks both its widgets and what reached the outside. The rig supplies recording doubles for the
// window system, notification icon, desktop and message boxes, and a test reads their records
// after each step. Some records are lists that grow with each request, so the tests can check the
// number and order of requests as well as the last state. The rig is declared before the form so
// that it is destroyed after it.
TEST(KeysOnly, EnteringHidesPanelsDropsTheBorderAndShapesTheWindowToItsKeys) {
    Rig rig;
    auto form = rig.loaded();
    form->keyPad().control(5)->setVisible(false);  // F is hidden: not part of the shape
    QTest::mouseClick(form->keysOnlyMode().button(), Qt::LeftButton);
    EXPECT_TRUE(form->keysOnlyMode().isActive());
    EXPECT_FALSE(form->layoutPanel().frame().isVisible() || form->sizingPanel().frame().isVisible() ||
                 form->commandsPanel().frame().isVisible());
    // The whole list is compared: entering asks for the border exactly once, with false.
    EXPECT_EQ(rig.windowSystem.border, std::vector<bool>{false});
    ASSERT_TRUE(rig.windowSystem.shaped);
    const QRegion& shape = rig.windowSystem.shape;
    // Every visible key, KeysOnly and the check box lie inside the shape where they are on screen.
    auto covered = [&](QWidget* widget) {
        // The shape is in window coordinates, so the widget's origin is mapped up to the form,
        // which must be one of its ancestors.
        const QRect onWindow(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
        return shape.contains(onWindow.adjusted(0, 0, 0, -1));
    };
    for (const KeyInfo& key : everyKey()) {
        if (key.index == 5) continue;
        EXPECT_TRUE(covered(form->keyPad().control(key.index)->widget())) << key.index;
    }
    EXPECT_TRUE(covered(form->keysOnlyMode().control().widget()));
    EXPECT_TRUE(covered(form->alwaysOnTop().control().widget()));
    // The probe is a 4 by 4 square starting 2 pixels inside the hidden key, so whatever borders
    // the key does not decide the result.
    EXPECT_FALSE(
        shape.intersects(QRect(form->keyPad().control(5)->widget()->mapTo(form.get(), QPoint(2, 2)), QSize(4, 4))));
    // The menu bar and the background between keys are cut away.
    EXPECT_FALSE(shape.contains(form->menuBar()->geometry().center()));
    EXPECT_FALSE(shape.contains(form->clientArea()->mapTo(form.get(), QPoint(2, 2))));
    // The height is fixed in twips and converted with the form's own ratio, so the check follows
    // the screen's resolution: at 15 twips per pixel 3845 is about 256 pixels.
    EXPECT_EQ(form->height(), twipsToPixels(3845, form->twipsPerPixel().y));
}

TEST(KeysOnly, OverlappingKeysLeaveAHole) {
    Rig rig;
    auto form = rig.loaded();
    // The move comes before the mode is entered, so the shape is built from the overlapping
    // places. At 15 twips per pixel B starts 10 pixels right of and below A's corner.
    form->keyPad().control(1)->move(960 + 150, 1560 + 150);  // B over A
    form->keysOnlyMode().toggle();
    const QRegion& shape = rig.windowSystem.shape;
    const QPoint aTopLeft = form->keyPad().button(0)->mapTo(form.get(), QPoint(2, 2));
    // With that 10 pixel offset this point is about (13, 13) within A, under both keys, while (2,
    // 2) above belongs to A alone.
    const QPoint overlap = form->keyPad().button(1)->mapTo(form.get(), QPoint(3, 3));
    EXPECT_TRUE(shape.contains(aTopLeft));
    EXPECT_FALSE(shape.contains(overlap));
}

TEST(KeysOnly, LeavingRestoresFrameAndPanelsAndAnyNumberOfTogglesKeepsTwips) {
    Rig rig;
    auto form = rig.loaded();
    form->showInfoMenuItem()->trigger();  // the commands panel hidden through the menu, mark off
    // Seven toggles from the normal state end inside the mode, so the shape copied next is that of
    // an active window.
    for (int i = 0; i < 7; ++i) form->keysOnlyMode().toggle();
    QRegion first = rig.windowSystem.shape;
    form->keysOnlyMode().toggle();
    EXPECT_FALSE(form->keysOnlyMode().isActive());
    EXPECT_FALSE(rig.windowSystem.shaped);
    // Leaving shows all three panels, even the one hidden through the menu, and does not touch its
    // mark: panel and mark may disagree afterwards.
    EXPECT_TRUE(form->layoutPanel().frame().isVisible() && form->sizingPanel().frame().isVisible() &&
                form->commandsPanel().frame().isVisible());
    EXPECT_FALSE(form->showInfoMenuItem()->isChecked());
    EXPECT_EQ(rig.windowSystem.border.back(), true);
    form->keysOnlyMode().toggle();
    // The shape must come out identical on re-entry; a key shifted by rounding would show here.
    EXPECT_EQ(rig.windowSystem.shape, first);
    form->keysOnlyMode().toggle();
    // 1559 is no whole number of pixels at 15 twips each (103.9), so a position read back from the
    // screen would become 1545 or 1560. The exact value shows that the twips themselves are kept
    // through ten toggles.
    EXPECT_EQ(form->keyPad().control(112)->top(), 1559);
    EXPECT_EQ(form->keyPad().control(104)->left(), 6000);
}

TEST(AlwaysOnTop, TickingAndUntickingAskForTheAboveStateAndNothingElseTouchesIt) {
    Rig rig;
    auto form = rig.loaded();
    QTest::mouseClick(form->alwaysOnTop().box(), Qt::LeftButton);
    QTest::mouseClick(form->alwaysOnTop().box(), Qt::LeftButton);
    EXPECT_EQ(rig.windowSystem.above, (std::vector<bool>{true, false}));
    form->layoutPanel().moveableOption()->click();
    form->layoutPanel().lockedOption()->click();
    form->layoutPanel().onSetDefaultsClicked();
    form->keysOnlyMode().toggle();
    form->keysOnlyMode().toggle();
    // The count is checked, not the last value, so even a repeated request for the same state
    // would fail.
    EXPECT_EQ(rig.windowSystem.above.size(), 2u);
}

TEST(NotificationIcon, MinimizeHidesBehindOneIconThatBringsTheWindowBack) {
    Rig rig;
    auto form = rig.loaded();
    ASSERT_TRUE(form->isVisible());
    QTest::mouseClick(form->commandsPanel().minimizeButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(rig.icon.isShown);
    form->onNotificationIconPressed(false);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(rig.icon.isShown);
    form->minimize();
    // Second round with the other argument: either kind of press brings a hidden window back.
    form->onNotificationIconPressed(true);
    EXPECT_TRUE(form->isVisible());
    form->onNotificationIconPressed(true);  // right press while shown: hides and shows again
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(rig.icon.isShown);
}

TEST(NotificationIcon, WithoutANotificationAreaMinimizeMinimizesNormally) {
    Rig rig;
    // Set before the form is loaded, so the form finds no notification area from its start.
    rig.icon.hasArea = false;
    auto form = rig.loaded();
    form->minimize();
    EXPECT_FALSE(rig.icon.isShown);
    // Qt still counts a minimized window as visible, so either answer passes. What fails is a
    // window that was simply hidden, with no icon to bring it back.
    EXPECT_TRUE(form->isMinimized() || form->isVisible());
}

TEST(Panels, EachOptionsItemTogglesItsPanelByItsOwnMark) {
    Rig rig;
    auto form = rig.loaded();
    const std::pair<QAction*, PlacedWidget*> items[] = {
        {form->showInfoMenuItem(), &form->commandsPanel().frame()},
        {form->showConfigurationMenuItem(), &form->sizingPanel().frame()},
        {form->showMoveableMenuItem(), &form->layoutPanel().frame()}};
    for (const auto& [item, panel] : items) {
        item->trigger();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(item->isChecked());
        // A panel hidden behind a ticked mark: the first click only removes the mark.
        panel->setVisible(false);
        // The click flips the mark and the panel follows the mark, not its own visibility: ticked
        // and hidden becomes unticked and hidden, and only the next click shows the panel.
        item->trigger();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(panel->isVisible());
    }
    // Hiding and showing panels must leave the keys where they were.
    EXPECT_EQ(form->keyPad().control(0)->left(), 960);
}

TEST(HelpAndInformation, EveryEntryPointOpensTheSamePageAndBox) {
    Rig rig;
    auto form = rig.loaded();
    form->commandsPanel().onHelpClicked();
    form->commandsPanel().onInformationClicked();
    for (QAction* menu : form->menuBar()->actions())
        for (QAction* item : menu->menu()->actions()) {
            // Captions are matched exactly, mnemonic included. Three openings in total are
            // expected below: one from the panel and two from the menus.
            if (item->text() == "&Help" || item->text() == "&Information") item->trigger();
        }
    const QString help = QString::fromUtf8(product::kHelpAddress.data(), product::kHelpAddress.size());
    EXPECT_EQ(rig.desktop.opened, (QStringList{help, help, help}));
    ASSERT_EQ(rig.messages.shown.size(), 3);
    const QString text = rig.messages.shown.front();
    EXPECT_TRUE(rig.messages.shown.count(text) == 3);
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Quorvane 2.1");
    EXPECT_TRUE(lines[2].isEmpty());
    // A closing line break would also add an eighth, empty entry to the split list.
    EXPECT_FALSE(text.endsWith("\n"));
}

// Under Wayland the box ends by naming the way keys go out; a route that
// reaches only some programs is said in the menu bar for as long as it holds.
TEST(HelpAndInformation, TheTypingRouteAndItsProblemAreShown) {
    Rig rig;
    KeyboardWindowServices services = rig.services();
    services.typingRoute = "Wayland (virtual keyboard)";
    KeyboardWindow form(services);
    form.load();
    form.commandsPanel().onInformationClicked();
    ASSERT_EQ(rig.messages.shown.size(), 1);
    const QStringList lines = rig.messages.shown.front().split("\r\n");
    // The seven lines of the plain box plus a blank one and the route.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_EQ(lines[8], "Keys go out through: Wayland (virtual keyboard)");

    EXPECT_EQ(form.menuBar()->cornerWidget(Qt::TopRightCorner), nullptr);
    // Two reports in a row: the second must replace the first in the same label, which the count
    // by object name confirms below.
    form.showTypingProblem("the Wayland compositor closed our connection: keys reach only X11 programs");
    form.showTypingProblem("this Wayland compositor offers no virtual keyboard: keys reach only X11 programs");
    const auto* notice = qobject_cast<QLabel*>(form.menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // The message's two halves change places: what follows the colon, the consequence, is shown
    // first and the reason after it.
    EXPECT_EQ(notice->text(),
              "\u26a0 keys reach only X11 programs: this Wayland compositor offers no virtual keyboard");
    EXPECT_EQ(form.menuBar()->findChildren<QLabel*>(QStringLiteral("typingProblem")).size(), 1);

    // A reason longer than the bar leaves every menu in place: the notice is cut short, whole in its tooltip.
    const QString longest =
        "GNOME takes keys from other programs only through the remote desktop portal, which is "
        "not running (xdg-desktop-portal-gnome): keys reach only X11 programs";
    form.showTypingProblem(longest);
    // Pending layout and resize events must run before any geometry is read.
    QApplication::processEvents();
    // The label's own text may be shortened, so the full message is checked where it is kept
    // whole.
    EXPECT_EQ(notice->accessibleName(), longest);
    EXPECT_EQ(notice->toolTip(), longest);
    for (QAction* menu : form.menuBar()->actions()) {
        const QRect place = form.menuBar()->actionGeometry(menu);
        // An empty rectangle would mean that the bar had no room for this menu.
        EXPECT_FALSE(place.isEmpty()) << menu->text().toStdString();
        EXPECT_LE(place.right(), notice->geometry().left()) << menu->text().toStdString();
    }
    EXPECT_LE(notice->geometry().right(), form.menuBar()->width());
    // The same when the reason is known before the window first shows, as at start.
    KeyboardWindow fresh(services);
    // Called before load, so the bar has no final width yet and the notice has to be fitted once
    // the window is laid out.
    fresh.showTypingProblem(longest);
    fresh.load();
    QApplication::processEvents();
    const auto* first = qobject_cast<QLabel*>(fresh.menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(first, nullptr);
    for (QAction* menu : fresh.menuBar()->actions()) {
        const QRect place = fresh.menuBar()->actionGeometry(menu);
        EXPECT_FALSE(place.isEmpty()) << menu->text().toStdString();
        EXPECT_LE(place.right(), first->geometry().left()) << menu->text().toStdString();
    }
    // A notice wider than the bar would begin at a negative x.
    EXPECT_GE(first->geometry().left(), 0);
    // Over: an empty text takes the notice away.
    form.showTypingProblem({});
    // The pointer fetched earlier is still used here, so the label has to be hidden, not deleted.
    EXPECT_FALSE(notice->isVisible());
}

}  // namespace
}  // namespace quorvane
