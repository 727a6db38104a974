// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/keystroke_savings.h"

#include <optional>
#include <random>
#include <string>
#include <utility>

#include "suggestions/clause_mark_rule.h"
#include "suggestions/completion.h"
#include "suggestions/strip_words.h"
#include "suggestions/typing_context.h"
#include "suggestions/typo_corrections.h"

namespace quorvane {
namespace {

enum class TokenKind { Word, Space, ParagraphBreak, Mark };

struct Token {
    TokenKind kind;
    std::string_view text;
};

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t characterLength(std::string_view text, std::size_t pos) {
    std::size_t length = 1;
    while (pos + length < text.size() && (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80) ++length;
    return length;
}

// Splits the text the way a person clicking it meets it: words (an
// apostrophe inside one included, as the typing context keeps it), single
// marks, and white space folded into one space or one paragraph break.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    std::optional<Token> next() {
        if (pos_ >= text_.size()) return std::nullopt;
        const std::size_t start = pos_;
        const char c = text_[pos_];
        if (isBlank(c)) {
            int newlines = 0;
            while (pos_ < text_.size() && isBlank(text_[pos_])) newlines += text_[pos_++] == '\n';
            return Token{newlines >= 2 ? TokenKind::ParagraphBreak : TokenKind::Space,
                         text_.substr(start, pos_ - start)};
        }
        if (breaksWordAt(text_, pos_)) {
            ++pos_;
            return Token{TokenKind::Mark, text_.substr(start, 1)};
        }
        while (pos_ < text_.size() && !breaksWordAt(text_, pos_)) {
            pos_ += characterLength(text_, pos_);
        }
        return Token{TokenKind::Word, text_.substr(start, pos_ - start)};
    }

    std::optional<TokenKind> peekKind() const {
        Tokenizer copy = *this;
        const auto token = copy.next();
        return token ? std::optional(token->kind) : std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Pick {
    std::size_t slot;
    std::string keys;  // what the pick sends
    bool correction;   // it replaces the typed part
};

// Whether the strip shows `word` itself; which slot, and what the pick sends,
// exactly as the window makes it from the shown text.
std::optional<Pick> pickFor(std::string_view word, std::string_view typed, const std::vector<std::string>& shown) {
    for (std::size_t slot = 0; slot < shown.size(); ++slot) {
        if (shown[slot] != word) continue;
        if (const auto keys = pickKeys(typed, shown[slot], false))
            return Pick{slot, *keys, !completionText(typed, shown[slot], false).has_value()};
    }
    return std::nullopt;
}

// Hits a key next to each letter with the given chance: what a person who
// sometimes slips clicks for `word`.
class Slips {
public:
    Slips(double rate, unsigned seed) : rate_(rate), random_(seed) {}

    std::string hit(std::string_view word) {
        std::string clicked(word);
        if (rate_ <= 0) return clicked;
        for (char& c : clicked) {
            const std::string_view neighbours = neighbourKeys(c);
            // Drawn for every character, so one slip does not shift the others.
            const double draw = std::generate_canonical<double, 32>(random_);
            const std::size_t which = random_();
            if (neighbours.empty() || draw >= rate_) continue;
            const char next = neighbours[which % neighbours.size()];
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(next - 'a' + 'A') : next;
        }
        return clicked;
    }

private:
    double rate_;
    std::mt19937 random_;
};

}  // namespace

double KeystrokeCount::savings() const {
    if (withoutSuggestions == 0) return 0.0;
    return 1.0 - static_cast<double>(withSuggestions) / static_cast<double>(withoutSuggestions);
}

KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor, const TypingOptions& options) {
    TypingCost oneClickEach;
    return countKeystrokes(utf8Text, predictor, oneClickEach, options);
}

KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor, TypingCost& cost,
                               const TypingOptions& options) {
    KeystrokeCount count;
    TypingContext context;
    Tokenizer tokens(utf8Text);
    bool atStart = true;
    bool afterPick = false;   // the keyboard's last keys were a pick's
    bool addedSpace = false;  // the last character typed is a space the keyboard added
    // What the window's strip shows now, as the window asks for it.
    const auto stripNow = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> words =
            stripWords({context.text(), std::string(context.partialWord()), context.isAtSentenceStart(), false},
                       predictor, options.spellChecker);
        if (options.stripTimed) options.stripTimed(std::chrono::steady_clock::now() - start);
        return words;
    };
    Slips slips(options.slipRate, options.slipSeed);
    const auto shownNow = [&] { return cost.dependsOnStrip() ? stripNow().size() : std::size_t{0}; };
    // One character typed, without the strip and with it. With it, the
    // context takes the keys a click on that character sends, as in the window.
    const auto without = [&](std::string_view character) { count.withoutSuggestions += cost.character(character, 0); };
    const auto with = [&](std::string_view character, std::string_view keys) {
        count.withSuggestions += cost.character(character, shownNow());
        context.keysSent(keys);
    };
    const auto withCharacter = [&](std::string_view character) {
        const auto keys = keySequenceFor(character);
        if (keys) {
            with(character, *keys);
        } else {
            count.withSuggestions += cost.character(character, shownNow());
            context.typed(character);
        }
    };
    // The space the keyboard added is not wanted before this token: Backspace.
    const auto takeSpaceBack = [&] {
        if (addedSpace) with("\b", "{BACKSPACE}");
    };
    while (const auto token = tokens.next()) {
        const bool followsPick = std::exchange(afterPick, false);
        const bool spaceAdded = addedSpace;
        switch (token->kind) {
        case TokenKind::ParagraphBreak:
            if (atStart) break;  // nothing to separate yet
            without("\n");
            takeSpaceBack();
            with("\n", "{ENTER}");
            break;
        case TokenKind::Space:
            if (atStart) break;
            without(" ");
            if (!spaceAdded) withCharacter(" ");
            break;
        case TokenKind::Mark: {
            without(token->text);
            const auto keys = keySequenceFor(token->text);
            if (followsPick && keys) {
                // The window's rule, with nothing else moving the caret in between.
                ClauseMarkCheck check;
                check.optionOn = options.smartPunctuation;
                check.followsPick = check.inputWatched = check.sameWindow = true;
                if (const std::string sent = keysForClick(*keys, check); sent != *keys) {
                    with(token->text, sent);
                    ++count.clauseMarksAfterPicks;
                    atStart = false;
                    addedSpace = true;
                    continue;
                }
            }
            takeSpaceBack();
            withCharacter(token->text);
            break;
        }
        case TokenKind::Word: {
            ++count.words;
            const std::string_view word = token->text;
            const std::string clicked = slips.hit(word);
            std::size_t firstSlip = 0;
            while (firstSlip < word.size() && clicked[firstSlip] == word[firstSlip]) ++firstSlip;
            for (std::size_t at = 0; at < word.size(); ++at) count.slips += clicked[at] != word[at];
            const auto characters = [](std::string_view text, std::size_t from) {
                std::vector<std::string_view> all;
                for (std::size_t at = from; at < text.size(); at += characterLength(text, at))
                    all.push_back(text.substr(at, characterLength(text, at)));
                return all;
            };
            for (const std::string_view character : characters(clicked, 0)) without(character);
            if (firstSlip < word.size()) {
                // Noticed at the word's end: back to the slip, and the rest again.
                for (std::size_t i = 0; i < characters(clicked, firstSlip).size(); ++i) without("\b");
                for (const std::string_view character : characters(word, firstSlip)) without(character);
            }
            takeSpaceBack();
            // Clicks `letters` from `from` on, picking the word as soon as the strip shows it.
            const auto typeFrom = [&](std::string_view letters, std::size_t from) {
                std::size_t typedLength = from;
                while (typedLength < letters.size()) {
                    const std::string_view typed = letters.substr(0, typedLength);
                    const auto shown = stripNow();
                    if (const auto pick = pickFor(word, typed, shown)) {
                        count.withSuggestions += cost.pick(pick->slot, shown.size());
                        ++count.picks;
                        count.correctionPicks += pick->correction;
                        context.keysSent(pick->keys);
                        return true;
                    }
                    const std::size_t length = characterLength(letters, typedLength);
                    const std::string_view character = letters.substr(typedLength, length);
                    count.withSuggestions += cost.character(character, shown.size());
                    if (const auto keys = keySequenceFor(character)) {
                        context.keysSent(*keys);
                    } else {
                        context.typed(character);
                    }
                    typedLength += length;
                }
                return false;
            };
            bool picked = typeFrom(clicked, 0);
            if (!picked && firstSlip < word.size()) {
                for (std::size_t i = 0; i < characters(clicked, firstSlip).size(); ++i) with("\b", "{BACKSPACE}");
                picked = typeFrom(word, firstSlip);
            }
            atStart = false;
            afterPick = addedSpace = picked;
            continue;
        }
        }
        atStart = atStart && token->kind != TokenKind::Mark;
        addedSpace = false;
    }
    return count;
}

}  // namespace quorvane
