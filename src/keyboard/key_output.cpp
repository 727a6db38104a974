#include "keyboard/key_output.h"

#include <array>

namespace quorvane {
namespace {

struct Prefix {
    bool ModifierState::*flag;
    char symbol;
};

// Applied in this order, each in front of the last: Ctrl ends up outermost.
constexpr std::array<Prefix, 3> kPrefixes{{
    {&ModifierState::fShift, '+'},
    {&ModifierState::fAlt, '%'},
    {&ModifierState::fCtrl, '^'},
}};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string buildOutput(ModifierState& state, KeyIndex index) {
    std::string output{keySequence(index)};
    for (const Prefix& prefix : kPrefixes) {
        bool& pending = state.*(prefix.flag);
        if (pending && !output.empty()) {
            output.insert(output.begin(), prefix.symbol);
            pending = false;
        }
    }
    if (state.fCaps) {
        for (char& c : output) c = upper(c);
    }
    return output;
}

}  // namespace quorvane
