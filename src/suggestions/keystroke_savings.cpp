// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/keystroke_savings.h"

#include <optional>
#include <string>
#include <utility>

#include "suggestions/clause_mark_rule.h"
#include "suggestions/completion.h"
#include "suggestions/typing_context.h"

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

// Splits the text the way a person clicking it meets it: words, single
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
            return Token{newlines >= 2 ? TokenKind::ParagraphBreak : TokenKind::Space, text_.substr(start, pos_ - start)};
        }
        if (isWordBreak(static_cast<unsigned char>(c))) {
            ++pos_;
            return Token{TokenKind::Mark, text_.substr(start, 1)};
        }
        while (pos_ < text_.size() && !isWordBreak(static_cast<unsigned char>(text_[pos_]))) {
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
};

// Whether the strip shows `word` itself; which slot, and what the pick sends,
// exactly as the window makes it from the shown text.
std::optional<Pick> pickFor(std::string_view word, std::string_view typed, const std::vector<std::string>& shown) {
    for (std::size_t slot = 0; slot < shown.size(); ++slot) {
        if (shown[slot] != word) continue;
        const auto text = completionText(typed, shown[slot], false);
        const auto keys = text ? keySequenceFor(*text) : std::nullopt;
        if (keys) return Pick{slot, *keys};
    }
    return std::nullopt;
}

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
        return pickableSuggestions(context.partialWord(), predictor.predict(context.text(), kSuggestionCount),
                                   kSuggestionCount, context.isAtSentenceStart());
    };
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
            for (std::size_t at = 0; at < token->text.size(); at += characterLength(token->text, at))
                without(token->text.substr(at, characterLength(token->text, at)));
            takeSpaceBack();
            std::size_t typedLength = 0;
            bool picked = false;
            while (typedLength < token->text.size()) {
                const std::string_view typed = token->text.substr(0, typedLength);
                const auto shown = pickableSuggestions(typed, predictor.predict(context.text(), kSuggestionCount),
                                                       kSuggestionCount, context.isAtSentenceStart());
                if (const auto pick = pickFor(token->text, typed, shown)) {
                    count.withSuggestions += cost.pick(pick->slot, shown.size());
                    ++count.picks;
                    context.keysSent(pick->keys);
                    picked = true;
                    break;
                }
                const std::size_t length = characterLength(token->text, typedLength);
                const std::string_view character = token->text.substr(typedLength, length);
                count.withSuggestions += cost.character(character, shown.size());
                if (const auto keys = keySequenceFor(character)) {
                    context.keysSent(*keys);
                } else {
                    context.typed(character);
                }
                typedLength += length;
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
