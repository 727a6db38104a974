// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/information_text.h"

#include "common/product_info.h"

namespace quorvane {

// Joins the product's lines into one text, pairing each line with the number of breaks that follow
// it. The last has none, so a caller can append to the text directly.
std::string informationText() {
    constexpr std::string_view kLineBreak = "\r\n";
    std::string text;
    for (const auto& [line, breaks] :
         {std::pair{product::kName, 1}, std::pair{product::kRightsNotice, 2}, std::pair{product::kAuthorLine, 1},
          std::pair{product::kFirstContactLine, 1}, std::pair{product::kSecondContactLine, 1},
          std::pair{product::kWebPageLine, 0}}) {
        text += line;
        for (int i = 0; i < breaks; ++i) text += kLineBreak;
    }
    return text;
}

}  // namespace quorvane
