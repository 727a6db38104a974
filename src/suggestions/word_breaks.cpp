// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/word_breaks.h"

namespace quorvane {
namespace {

constexpr char kApostrophe = '\'';
constexpr std::string_view kModelApostrophe = "\xE2\x80\x99";  // U+2019 in UTF-8

}  // namespace

bool isWordBreak(char32_t c) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
    // The four ranges are the ASCII punctuation around the digits and letters; everything from
    // 0x80 up belongs to a word.
    return c < 0x80 &&
           ((c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~'));
}

// `at` must be inside `text`. The apostrophe in "don't" does not break, nor does the last one in
// "don'", where a letter may still follow; the one in "dogs' " does, as a space comes after it,
// and so does a leading one.
bool breaksWordAt(std::string_view text, std::size_t at) {
    const auto isBreak = [text](std::size_t i) { return isWordBreak(static_cast<unsigned char>(text[i])); };
    if (!isBreak(at)) return false;
    if (text[at] != kApostrophe || at == 0 || isBreak(at - 1)) return true;
    return at + 1 < text.size() && isBreak(at + 1);
}

bool isOneWord(std::string_view word) {
    // breaksWordAt lets a final apostrophe pass as a contraction begun, so it is refused here.
    if (word.empty() || word.back() == kApostrophe) return false;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (breaksWordAt(word, at)) return false;
    }
    return true;
}

std::string modelSpelling(std::string_view text) {
    std::string spelt;
    spelt.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // In "'don't" the opening quote stays ASCII and only the inner apostrophe is replaced.
        if (text[at] == kApostrophe && !breaksWordAt(text, at)) {
            spelt += kModelApostrophe;
        } else {
            spelt += text[at];
        }
    }
    return spelt;
}

std::string typedSpelling(std::string_view modelWord) {
    std::string spelt;
    spelt.reserve(modelWord.size());
    for (std::size_t at = 0; at < modelWord.size();) {
        // Matches all three bytes at once and steps over them together, so no part of the
        // character is left behind.
        if (modelWord.substr(at).starts_with(kModelApostrophe)) {
            spelt += kApostrophe;
            at += kModelApostrophe.size();
        } else {
            spelt += modelWord[at++];
        }
    }
    return spelt;
}

}  // namespace quorvane
