// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/keystroke_savings.h"

#include <optional>
#include <string>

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
    std::string text;  // what the pick types
};

// Whether one of the offered words completes `word` exactly from `typed`;
// which, and the text the pick types, if so.
std::optional<Pick> pickFor(std::string_view word, std::string_view typed, const std::vector<std::string>& offered) {
    for (std::size_t slot = 0; slot < offered.size(); ++slot) {
        const auto completion = completionText(typed, offered[slot], false);
        if (!completion) continue;
        if (std::string(typed) + completion->substr(0, completion->size() - 1) == word) return Pick{slot, *completion};
    }
    return std::nullopt;
}

}  // namespace

double KeystrokeCount::savings() const {
    if (withoutSuggestions == 0) return 0.0;
    return 1.0 - static_cast<double>(withSuggestions) / static_cast<double>(withoutSuggestions);
}

KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor) {
    TypingCost oneClickEach;
    return countKeystrokes(utf8Text, predictor, oneClickEach);
}

KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor, TypingCost& cost) {
    KeystrokeCount count;
    TypingContext context;
    Tokenizer tokens(utf8Text);
    bool atStart = true;
    bool pickedSpace = false;  // the last pick's space is still the last thing typed
    // What the window's strip shows now, as the window asks for it.
    const auto stripNow = [&] {
        return pickableSuggestions(context.partialWord(), predictor.predict(context.text(), kSuggestionCount),
                                   kSuggestionCount, context.isAtSentenceStart());
    };
    const auto shownNow = [&] { return cost.dependsOnStrip() ? stripNow().size() : std::size_t{0}; };
    // One character typed, without the strip and with it.
    const auto without = [&](std::string_view character) { count.withoutSuggestions += cost.character(character, 0); };
    const auto with = [&](std::string_view character) { count.withSuggestions += cost.character(character, shownNow()); };
    while (const auto token = tokens.next()) {
        switch (token->kind) {
        case TokenKind::ParagraphBreak:
            if (atStart) break;  // nothing to separate yet
            without("\n");
            with("\n");
            context.reset();
            break;
        case TokenKind::Space:
            if (atStart) break;
            without(" ");
            if (!pickedSpace) {
                with(" ");
                context.typed(" ");
            }
            break;
        case TokenKind::Mark:
            without(token->text);
            if (pickedSpace) {
                // A clause mark takes the pick's space back by itself; before
                // any other mark the person clicks Backspace.
                const std::string keys = keySequenceFor(token->text).value_or("");
                if (keysAfterPick(keys) == keys) {
                    with("\b");
                    context.backspace();
                    with(token->text);
                } else {
                    with(token->text);
                    context.backspace();
                }
            } else {
                with(token->text);
            }
            context.typed(token->text);
            break;
        case TokenKind::Word: {
            ++count.words;
            for (std::size_t at = 0; at < token->text.size(); at += characterLength(token->text, at))
                without(token->text.substr(at, characterLength(token->text, at)));
            std::size_t typedLength = 0;
            bool picked = false;
            while (typedLength < token->text.size()) {
                const std::string_view typed = token->text.substr(0, typedLength);
                const auto offered = pickableSuggestions(typed, predictor.predict(context.text(), kSuggestionCount),
                                                         kSuggestionCount, context.isAtSentenceStart());
                if (const auto pick = pickFor(token->text, typed, offered)) {
                    count.withSuggestions += cost.pick(pick->slot, offered.size());
                    ++count.picks;
                    context.typed(pick->text);
                    picked = true;
                    break;
                }
                const std::size_t length = characterLength(token->text, typedLength);
                count.withSuggestions += cost.character(token->text.substr(typedLength, length), offered.size());
                context.typed(token->text.substr(typedLength, length));
                typedLength += length;
            }
            atStart = false;
            pickedSpace = picked;
            continue;  // keeps pickedSpace for the token after the word
        }
        }
        atStart = atStart && token->kind != TokenKind::Mark;
        pickedSpace = false;
    }
    return count;
}

}  // namespace quorvane
