#pragma once
// Whether to ask, at start, if the program should run at log-on; and the copy
// that makes it do so.

#include <string_view>

namespace quorvane {

inline constexpr std::string_view kStartUpSection = "StartUpQ";
inline constexpr std::string_view kStartUpKey = "qStrup";

class Desktop;
class Form1;
class SettingsStore;

// Hides the keyboard window and opens the question when the stored answer asks
// for it; returns whether it did. Does not wait for the answer.
bool CheckStartUpQ(Form1& form, SettingsStore* settings);

// Copies the program's installed desktop entry into the user's autostart
// folder, or, when none is installed, writes one that runs this very program.
// Returns whether the autostart entry is in place.
bool copyShortcutToStartUp(Desktop& desktop);

}  // namespace quorvane
