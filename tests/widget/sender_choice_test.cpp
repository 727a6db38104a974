// SPDX-License-Identifier: GPL-3.0-or-later
#include <QActionGroup>
#include <QMenu>

#include <gtest/gtest.h>

#include "memory_settings_store.h"
#include "window/sender_choice.h"

namespace quorvane {
namespace {

// Checks the menu that picks how keys are sent against the stored setting behind it, in both
// directions. Table rows put a value into a fresh in-memory store, build the menu and compare the
// ticked captions; after that one menu is driven by triggering its items and the store is read
// back. The helper returns all checked captions in menu order, so equality with a one-entry list
// also proves that nothing else is ticked.
QStringList ticked(const QMenu& menu) {
    QStringList captions;
    for (const QAction* item : menu.actions())
        if (item->isChecked()) captions << item->text();
    return captions;
}

TEST(SenderChoice, StoredChoiceIsTickedAndAPickIsStored) {
    const struct {
        const char* stored;  // nullptr: nothing stored
        QStringList ticked;
    } cases[] = {
        {nullptr, {"&Automatic"}},
        {"x11", {"&X11 (XTest)"}},
        {"WAYLAND", {"Way&land (Virtual Keyboard)"}},
        {"portal", {"Remote &Desktop Portal (GNOME, KDE)"}},
        {"kde", {"&KDE Fake Input"}},
        // GNOME's own remote desktop is only for who names it: no choice of the menu.
        {"gnome", {}},
        // A value no choice offers ticks none (and the start takes Automatic).
        {"uinput", {}},
    };
    for (const auto& c : cases) {
        MemorySettingsStore settings;
        // For nullptr the write is skipped, so the key is absent rather than empty.
        if (c.stored) settings.write("Quorvane", "Options", "KeySender", c.stored);
        QMenu options;
        SenderChoice choice(&settings, nullptr);
        choice.makeMenu(&options);
        EXPECT_EQ(choice.menu()->title(), "Send Keys &Through");
        EXPECT_EQ(ticked(*choice.menu()), c.ticked) << (c.stored ? c.stored : "nothing");
    }

    MemorySettingsStore settings;
    QMenu options;
    SenderChoice choice(&settings, nullptr);
    choice.makeMenu(&options);
    // Picked by position, so a reordered menu breaks these lines.
    choice.menu()->actions().at(2)->trigger();
    EXPECT_EQ(settings.read("Quorvane", "Options", "KeySender", ""), "wayland");
    choice.menu()->actions().at(3)->trigger();
    EXPECT_EQ(settings.read("Quorvane", "Options", "KeySender", ""), "portal");
    choice.menu()->actions().at(1)->trigger();
    EXPECT_EQ(settings.read("Quorvane", "Options", "KeySender", ""), "x11");
    EXPECT_EQ(ticked(*choice.menu()), QStringList{"&X11 (XTest)"});
}

}  // namespace
}  // namespace quorvane
