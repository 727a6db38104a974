// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether to ask, at start, if the program should run at log-on; and the copy
// that makes it do so.

#include <string_view>

namespace quorvane {

inline constexpr std::string_view kStartUpSection = "StartUpQ";
inline constexpr std::string_view kStartUpKey = "qStrup";

class Desktop;
class SettingsStore;

// Whether the stored answer asks for the run-at-log-on question at this start.
bool runAtLogOnQuestionDue(const SettingsStore* settings);

// Copies the program's installed desktop entry into the user's autostart
// folder, or, when none is installed, writes one that runs this very program.
// Returns whether the autostart entry is in place.
bool installAutostartEntry(Desktop& desktop);

}  // namespace quorvane
