// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as found on disk: any bytes at all.
// Properties: reading never fails; a write afterwards lands and can be read
// back; a file that was read is rewritten with every value it held; a file
// that was not is kept aside byte for byte, never overwritten. Input bytes also
// serve as names and a value, which must come back exactly as written.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/ini_settings_store.h"

namespace quorvane {
namespace {

struct Address {
    std::string_view application;
    std::string_view section;
    std::string_view key;
};

// What the program itself keeps, so the fuzzer's seeds reach real values.
constexpr std::array kProbes{
    Address{"Quorvane", "Keys", "key1"},
    Address{"Quorvane", "Keys", "key2"},
    Address{"Quorvane", "StartUpQ", "qStrup"},
};
constexpr std::string_view kAbsent = "\x01<absent>";
constexpr std::string_view kFileName = "Quorvane.ini";

QDir& scratchFolder() {
    static QTemporaryDir folder;  // removed when the fuzzer exits
    FUZZ_CHECK(folder.isValid());
    static QDir dir(folder.path());
    return dir;
}

void emptyFolder(QDir& dir) {
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        FUZZ_CHECK(dir.remove(name));
    }
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::string get(const IniSettingsStore& store, const Address& at) {
    return store.read(at.application, at.section, at.key, kAbsent);
}

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    QDir& dir = scratchFolder();
    emptyFolder(dir);
    const QString path = dir.filePath(QString::fromLatin1(kFileName.data(), kFileName.size()));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == qint64(size));
    }

    IniSettingsStore store(path);
    std::array<std::string, kProbes.size()> before;
    bool anyFound = false;
    for (std::size_t i = 0; i < kProbes.size(); ++i) {
        before[i] = get(store, kProbes[i]);
        anyFound = anyFound || before[i] != kAbsent;
    }

    store.write("Quorvane", "Fuzz", "probe", "written");
    FUZZ_CHECK(get(store, {"Quorvane", "Fuzz", "probe"}) == "written");

    const QStringList keptAside =
        dir.entryList({QString::fromLatin1(kFileName.data(), kFileName.size()) + ".damaged-*"});
    if (!keptAside.isEmpty()) {
        FUZZ_CHECK(!anyFound);  // a file that was read is never put aside
        FUZZ_CHECK(keptAside.size() == 1);
        FUZZ_CHECK(contentsOf(dir.filePath(keptAside.front())) ==
                   QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } else {
        for (std::size_t i = 0; i < kProbes.size(); ++i) FUZZ_CHECK(get(store, kProbes[i]) == before[i]);
    }

    // Names and a value made of the input's own bytes, under an application of
    // their own so they cannot land on a probe.
    const std::string_view section = input.substr(0, 8);
    const std::string_view key = input.substr(std::min<std::size_t>(8, size), 8);
    const std::string_view value = input.substr(std::min<std::size_t>(16, size), 256);
    store.write("FuzzApp", section, key, value);
    FUZZ_CHECK(store.read("FuzzApp", section, key, kAbsent) == value);
    FUZZ_CHECK(get(store, {"Quorvane", "Fuzz", "probe"}) == "written");
    if (keptAside.isEmpty()) {
        for (std::size_t i = 0; i < kProbes.size(); ++i) FUZZ_CHECK(get(store, kProbes[i]) == before[i]);
    }
    return 0;
}
