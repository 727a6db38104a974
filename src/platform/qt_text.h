// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's texts are UTF-8 string_views; Qt wants QString.
#include <QString>
#include <string_view>

namespace quorvane {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quorvane
