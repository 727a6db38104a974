// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_rows.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quorvane {
namespace {

bool usable(const ScanKeyRect& key) {
    return key.visible && std::isfinite(key.left) && std::isfinite(key.top) && std::isfinite(key.width) &&
           std::isfinite(key.height);
}

// A negative height (the size rule skips them, a hand-edited record might
// not) counts as none.
float heightOf(const ScanKeyRect& key) { return std::max(key.height, 0.0f); }
// In double: top plus half a height near float's limits must not overflow.
double centreOf(const ScanKeyRect& key) { return double(key.top) + double(heightOf(key)) / 2; }

}  // namespace

ScanRows groupIntoRows(const std::vector<ScanKeyRect>& keys) {
    std::vector<ScanKeyRect> shown;
    std::ranges::copy_if(keys, std::back_inserter(shown), usable);
    std::ranges::sort(shown, {}, [](const ScanKeyRect& key) { return std::tuple(centreOf(key), key.left, key.index); });

    std::vector<std::vector<ScanKeyRect>> rows;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool sameRow = i > 0 && centreOf(shown[i]) - centreOf(shown[i - 1]) <
                                          double(std::min(heightOf(shown[i]), heightOf(shown[i - 1]))) / 2;
        const bool sameCentre = i > 0 && centreOf(shown[i]) == centreOf(shown[i - 1]);
        if (!sameRow && !sameCentre) rows.emplace_back();
        rows.back().push_back(shown[i]);
    }

    ScanRows result;
    for (auto& row : rows) {
        std::ranges::sort(row, {}, [](const ScanKeyRect& key) { return std::tuple(key.left, key.top, key.index); });
        auto& indexes = result.emplace_back();
        for (const auto& key : row) indexes.push_back(key.index);
    }
    return result;
}

}  // namespace quorvane
