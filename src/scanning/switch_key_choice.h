// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which keys may become a scanning switch. A switch key is grabbed from every
// application while scanning is on, so a key that typing or the keyboard
// itself cannot do without is refused, with a sentence that says why.
#include <string>
#include <string_view>

namespace quorvane {

enum class SwitchRole { Select, Next };

enum class SwitchKeyVerdict {
    Accepted,
    NoName,       // the X server has no name for the key
    CancelKey,    // Escape cancels choosing a key, so it cannot be one
    Modifier,     // Shift, Control, the lock keys...: every typed key needs them
    OtherSwitch,  // already the other switch
};

// `keyName` is the X key name pressed (as XKeysymToString gives it);
// `otherSwitchKey` the other switch's stored name.
SwitchKeyVerdict judgeSwitchKey(std::string_view keyName, std::string_view otherSwitchKey);

// One sentence for the user; empty for Accepted.
std::string switchKeyRefusalText(SwitchKeyVerdict verdict, std::string_view keyName);

}  // namespace quorvane
