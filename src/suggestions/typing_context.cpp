// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/typing_context.h"

#include "common/ascii.h"
#include "common/key_sequence.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvane {
namespace {

enum class Effect { Ignore, Backspace, Break };

// What a named key the keyboard sends does to the known text. Keys that move
// the caret or leave the line make the text before it unknown; the lock keys
// and Print Screen type nothing.
Effect effectOf(NamedKey key) {
    switch (key) {
    case NamedKey::Backspace: return Effect::Backspace;
    case NamedKey::CapsLock:
    case NamedKey::NumLock:
    case NamedKey::ScrollLock:
    case NamedKey::PrintScreen: return Effect::Ignore;
    default: return Effect::Break;
    }
}

// What Shift turns each unshifted character key into on the US layout the
// key captions show.
constexpr std::string_view kUnshifted = "1234567890-=`[]\\;',./";
constexpr std::string_view kShifted = "!@#$%^&*()_+~{}|:\"<>?";
static_assert(kUnshifted.size() == kShifted.size());

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t utf8Length(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) return 1;
    if ((byte & 0xE0) == 0xC0) return 2;
    if ((byte & 0xF0) == 0xE0) return 3;
    if ((byte & 0xF8) == 0xF0) return 4;
    return 1;  // a stray byte counts as one character of its own
}

// The single character a braced body types, with Shift applied; nothing for
// a body that is a key name or more than one character.
std::optional<std::string> typedCharacter(std::string_view body, bool shift) {
    if (body.empty() || utf8Length(body[0]) != body.size()) return std::nullopt;
    std::string character{body};
    if (shift && character.size() == 1) {
        const char c = character[0];
        if (c >= 'a' && c <= 'z') {
            character[0] = asciiUpper(c);
        } else if (const auto at = kUnshifted.find(c); at != std::string_view::npos) {
            character[0] = kShifted[at];
        }
    }
    return character;
}

}  // namespace

void TypingContext::keysSent(std::string_view sequence) {
    bool shift = false;
    bool ctrlOrAlt = false;
    std::size_t pos = 0;
    while (pos < sequence.size()) {
        const char c = sequence[pos];
        if (c == '+' || c == '^' || c == '%' || c == '#') {
            shift = shift || c == '+';
            ctrlOrAlt = ctrlOrAlt || c != '+';
            ++pos;
            continue;
        }
        const std::size_t close = c == '{' ? sequence.find('}', pos + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            // Not an item the key sender would type; what it does is unknown.
            reset();
            return;
        }
        const std::string_view body = sequence.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        if (ctrlOrAlt) {
            // A shortcut may do anything to the text: select, cut, switch windows.
            reset();
        } else if (const auto character = typedCharacter(body, shift)) {
            append(*character);
        } else {
            // A name the key sender does not know: what it does is unknown.
            const std::optional<NamedKey> key = namedKeyFromName(body);
            const Effect effect = key ? effectOf(*key) : Effect::Break;
            if (effect == Effect::Backspace) backspace();
            if (effect == Effect::Break) reset();
        }
        shift = false;
        ctrlOrAlt = false;
    }
}

void TypingContext::typed(std::string_view utf8Text) {
    std::size_t pos = 0;
    while (pos < utf8Text.size()) {
        const std::size_t length = std::min(utf8Length(utf8Text[pos]), utf8Text.size() - pos);
        append(utf8Text.substr(pos, length));
        pos += length;
    }
}

void TypingContext::backspace() {
    while (!text_.empty() && isContinuationByte(text_.back())) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
}

void TypingContext::append(std::string_view utf8Character) {
    text_.append(utf8Character);
    if (text_.size() <= kMaxLength) return;
    std::size_t cut = text_.size() - kMaxLength;
    while (cut < text_.size() && isContinuationByte(text_[cut])) ++cut;
    text_.erase(0, cut);
}

bool TypingContext::isAtSentenceStart() const {
    if (!partialWord().empty()) return false;
    std::string_view before{text_};
    const auto dropTrailing = [&before](std::string_view characters) {
        while (!before.empty() && characters.find(before.back()) != std::string_view::npos) before.remove_suffix(1);
    };
    dropTrailing(" \t\n");
    if (before.size() == text_.size() && !before.empty()) return false;  // no space after the last mark
    dropTrailing("\"')]");
    return before.empty() || before.ends_with('.') || before.ends_with('!') || before.ends_with('?');
}

std::string_view TypingContext::partialWord() const {
    const std::string_view all{text_};
    return all.substr(textBeforeWord().size());
}

std::string_view TypingContext::textBeforeWord() const {
    std::size_t start = text_.size();
    // Only ASCII characters break words, so scanning bytes backwards is safe.
    while (start > 0 && !breaksWordAt(text_, start - 1)) --start;
    return std::string_view{text_}.substr(0, start);
}

}  // namespace quorvane
