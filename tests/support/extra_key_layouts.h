// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard layouts for the fake layout that reach the extra keys: the keys a
// US keyboard has for the extra keys' symbols, and the extra keys' own
// physical keys, on a pc105 keyboard, as xkeyboard-config defines them.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "doubles.h"

namespace quorvane::testing {

// AC10 and AC11 show (the key table has no ; : ' "), not the ISO key: < > come from , and .
inline const FakeKeyboardLayout::Table kUsWithExtras{
    {"AB08", {',', '<'}}, {"AB09", {'.', '>'}},  {"BKSL", {'\\', '|'}},
    {"AC10", {';', ':'}}, {"AC11", {'\'', '"'}}, {"LSGT", {'<', '>', '|', XKB_KEY_brokenbar}},
    {"AD01", {'q', 'Q'}},
};
// All three show: Ö, Ä, and < > | on the ISO key.
inline const FakeKeyboardLayout::Table kGermanWithExtras{
    {"AB08", {',', ';', XKB_KEY_periodcentered, XKB_KEY_multiply}},
    {"AB09", {'.', ':', XKB_KEY_periodcentered, XKB_KEY_division}},
    {"BKSL", {'#', '\'', XKB_KEY_rightsinglequotemark, XKB_KEY_dead_breve}},
    {"AC10", {XKB_KEY_odiaeresis, XKB_KEY_Odiaeresis, XKB_KEY_dead_doubleacute, XKB_KEY_dead_belowdot}},
    {"AC11", {XKB_KEY_adiaeresis, XKB_KEY_Adiaeresis, XKB_KEY_dead_circumflex, XKB_KEY_dead_caron}},
    {"LSGT", {'<', '>', '|', XKB_KEY_dead_belowmacron}},
    {"AD01", {'q', 'Q', '@', XKB_KEY_Greek_OMEGA}},
};

}  // namespace quorvane::testing
