// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings store that lives only in memory, for tests of the code that
// reads and writes settings. Names match ignoring ASCII letter case.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "settings/settings_store.h"

namespace quorvane {

class MemorySettingsStore : public SettingsStore {
public:
    std::string read(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view defaultValue) const override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    // While set, every write is refused and changes nothing, like a
    // store on a disk that cannot be written.
    void setWritesFail(bool fail) { writesFail_ = fail; }
    // Writes that reached the store.
    int saveCount() const { return saveCount_; }

private:
    using Address = std::tuple<std::string, std::string, std::string>;
    static Address addressOf(std::string_view application, std::string_view section, std::string_view key);

    std::map<Address, std::string> values_;
    bool writesFail_ = false;
    int saveCount_ = 0;
};

}  // namespace quorvane
