// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table the Preferences window is built from: one row per option, the
// page it sits on, the menu item (or menu of choices) that already reads,
// applies and stores it, and a short explanation. Controls drive the items,
// so an option set here is applied and stored exactly as from a menu.
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace quorvane {

enum class PreferencePage { Typing, WordSuggestions, HoverAndScanning, Window, Look };

// A scanning switch chosen by pressing it.
struct SwitchKeyBinding {
    QString caption;                                // "Select switch"
    QString buttonText;                             // "Set Select &Key…"
    std::function<QString()> current;               // the stored X key name
    std::function<QString(const QString&)> choose;  // stores a key name; why it was refused, or empty
};

enum class PreferenceKind {
    Toggle,     // a checkable item: a check box
    Choice,     // a menu of checkable items: a group of radio buttons
    Command,    // a plain item: a push button
    SwitchKey,  // a key captured by pressing it
};

struct PreferenceRow {
    PreferencePage page;
    PreferenceKind kind;
    QAction* item = nullptr;  // Toggle, Command
    QMenu* menu = nullptr;    // Choice
    SwitchKeyBinding switchKey;
    QString explanation;
};

inline PreferenceRow toggleRow(PreferencePage page, QAction* item, const char* explanation) {
    return {page, PreferenceKind::Toggle, item, nullptr, {}, QString::fromUtf8(explanation)};
}
inline PreferenceRow choiceRow(PreferencePage page, QMenu* menu, const char* explanation) {
    return {page, PreferenceKind::Choice, nullptr, menu, {}, QString::fromUtf8(explanation)};
}
inline PreferenceRow commandRow(PreferencePage page, QAction* item, const char* explanation) {
    return {page, PreferenceKind::Command, item, nullptr, {}, QString::fromUtf8(explanation)};
}
inline PreferenceRow switchKeyRow(PreferencePage page, SwitchKeyBinding binding, const char* explanation) {
    return {page, PreferenceKind::SwitchKey, nullptr, nullptr, std::move(binding), QString::fromUtf8(explanation)};
}

using PreferenceRows = std::vector<PreferenceRow>;

}  // namespace quorvane
