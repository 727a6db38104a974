// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_settings_store.h"

namespace quorvane {
namespace {

// Keeps settings in a map whose address is the application, section and key, each folded to lower
// case. Reading and writing both build that address through addressOf, so they meet at the same
// entry whatever ASCII case the caller uses.
std::string folded(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        // Bytes outside A to Z stay as they are, so names that differ in the case of an accented
        // letter remain different.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

}  // namespace

MemorySettingsStore::Address MemorySettingsStore::addressOf(std::string_view application, std::string_view section,
                                                            std::string_view key) {
    return {folded(application), folded(section), folded(key)};
}

std::string MemorySettingsStore::read(std::string_view application, std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    const auto found = values_.find(addressOf(application, section, key));
    // A value stored as an empty text is still found and returned; the default is only for an
    // address never written.
    return found != values_.end() ? found->second : std::string(defaultValue);
}

void MemorySettingsStore::write(std::string_view application, std::string_view section, std::string_view key,
                                std::string_view value) {
    // Returning before the count keeps saveCount() to writes that were stored.
    if (writesFail_) return;
    values_[addressOf(application, section, key)] = std::string(value);
    ++saveCount_;
}

}  // namespace quorvane
