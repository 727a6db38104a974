// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preference_table.h"

#include "access/access_controller.h"
#include "app/keyboard_window.h"
#include "language/layout_follower.h"
#include "layout/arrangement_option.h"
#include "look/look_options.h"
#include "placement/dock_controller.h"
#include "placement/text_field_follower.h"
#include "platform/qt_text.h"
#include "scanning/scan_controller.h"
#include "suggestions/word_suggestions.h"
#include "window/sender_choice.h"

namespace quorvane {
namespace {

// Builds the rows of the Preferences window by pairing each option's live menu item or menu with a
// page and a sentence of help. The parts reached through the keyboard window supply those items,
// so no option value or default is kept here. The two scanning switches are the exception: a
// switch holds a key name, so they go through a binding of two callbacks that read and set it on
// the ScanController. Those callbacks refer to the controller rather than copy it, so it has to
// outlive the rows made from it.
SwitchKeyBinding switchKeyBinding(ScanController& scan, SwitchRole role, const char* caption, const char* button) {
    // The texts are decoded as UTF-8 because a button text may end in "…", which is not ASCII.
    // QString copies them, so the pointers are needed only during this call. The first callback
    // asks the controller afresh at every call and so follows a key changed elsewhere; the second
    // passes the name on and hands back the controller's text. The role is captured by value
    // because the parameter is gone by the time they run.
    return {QString::fromUtf8(caption), QString::fromUtf8(button),
            [&scan, role] { return toQString(scan.switchKey(role)); },
            [&scan, role](const QString& name) { return toQString(scan.chooseSwitchKey(role, name.toStdString())); }};
}

}  // namespace

// Needs a window whose parts already exist, since their menu items and menus are fetched during
// this call. The window is taken by non-const reference because the rows act on its parts, not on
// a snapshot of them.
PreferenceRows preferenceRows(KeyboardWindow& window) {
    using Page = PreferencePage;
    // These four parts each supply several rows; parts that supply a single row are asked for in
    // place.
    WordSuggestions& words = window.wordSuggestions();
    AccessController& access = window.access();
    ScanController& scan = window.scanController();
    LookOptions& look = window.look();
    // The kind of row follows the kind of option: toggleRow for an item that is on or off,
    // choiceRow for a menu of alternatives, commandRow for an action without a state, switchKeyRow
    // for a key to be picked. A new option goes beside the others of its page, at the place where
    // it should appear.
    return {
        toggleRow(Page::Typing, access.repeatKeysMenuItem(),
                  "A key held down types again and again, as a key of a real keyboard does; off, it types once."),
        toggleRow(Page::Typing, window.layoutFollower().menuItem(),
                  "The keys show and type what the desktop's keyboard layout gives them; off, they are the US "
                  "keys."),
        choiceRow(Page::Typing, window.arrangementOption().menu(),
                  "Like a PC Keyboard puts the keys the US table lacks where a PC keyboard has them (right of L, "
                  "left of Z), with Super and Menu in the bottom row; it needs Follow Keyboard Layout."),
        choiceRow(Page::Typing, window.senderChoice().menu(),
                  "How keys reach programs, from the next start. Automatic uses the Wayland compositor's virtual "
                  "keyboard where it has one (sway and other wlroots desktops), KDE's fake input or the remote "
                  "desktop portal on GNOME and KDE (which asks your permission once), else X11's XTest, which "
                  "under Wayland reaches X11 programs only. File → Information says which is in use."),

        toggleRow(Page::WordSuggestions, words.menuItem(),
                  "A strip above the keys offers the words you are likely typing, and corrections of a mistyped "
                  "letter; a click on one types the rest of it and a space."),
        toggleRow(Page::WordSuggestions, words.smartPunctuationMenuItem(),
                  "A full stop, comma, semicolon, colon, ! or ? clicked right after a picked word goes before "
                  "the word's space, as long as nothing else moved the cursor."),
        toggleRow(Page::WordSuggestions, words.learnMenuItem(),
                  "Words you type are remembered on this computer and offered later; never what is typed into "
                  "a password field."),
        commandRow(Page::WordSuggestions, words.forgetMenuItem(), "Deletes every word learned so far."),

        toggleRow(Page::HoverAndScanning, access.hoverToTypeMenuItem(),
                  "Resting the pointer on a key types it, without a click; it fills as the time runs."),
        choiceRow(Page::HoverAndScanning, access.hoverDelayMenu(),
                  "How long the pointer rests on a key before it types."),
        choiceRow(Page::HoverAndScanning, scan.scanningMenu(),
                  "Rows and keys light up in turn and a switch chooses. Automatic moves on by itself and needs "
                  "one switch; Step moves on with a second switch."),
        choiceRow(Page::HoverAndScanning, scan.speedMenu(), "How long a row or key stays lit in automatic scanning."),
        switchKeyRow(Page::HoverAndScanning,
                     switchKeyBinding(scan, SwitchRole::Select, "Select switch", "Set Select &Key…"),
                     "The key that chooses what is lit. Switch interfaces often send Space, Enter or a number. "
                     "While scanning is on, this key reaches only the keyboard."),
        switchKeyRow(Page::HoverAndScanning, switchKeyBinding(scan, SwitchRole::Next, "Next switch", "Set Ne&xt Key…"),
                     "In step scanning, the key that moves the light on."),

        choiceRow(Page::Window, access.zoomMenu(), "The size of the keys; while docked, the screen's width sets it."),
        choiceRow(Page::Window, window.dock().dockMenu(),
                  "Keeps the keyboard at the bottom or top of the screen, as wide as the screen; maximised windows "
                  "end at it."),
        toggleRow(Page::Window, window.textFieldFollower().menuItem(),
                  "The keyboard shows itself when a text field takes the focus and goes back when the focus "
                  "leaves; it needs the desktop's accessibility bus."),

        choiceRow(Page::Look, look.coloursMenu(),
                  "High Contrast sets legends, keys and armed modifiers strongly apart; Dark is a dark window with "
                  "light legends."),
        choiceRow(Page::Look, look.legendSizeMenu(), "Larger legends on the keys, as large as each key allows."),
    };
}

}  // namespace quorvane
