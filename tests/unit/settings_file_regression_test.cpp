// SPDX-License-Identifier: GPL-3.0-or-later
// Regressions found by the robustness work: fuzzing and hostile settings files.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/ini_settings_store.h"

namespace quorvane {
namespace {

// The keyboard window's start-up budget; it reads three settings in that time.
constexpr unsigned kStartUpSeconds = 2;

// Runs `work` in a child process that SIGALRM ends after `seconds`, so a read
// that has become slow fails in seconds instead of holding up the suite.
void expectFinishesWithin(unsigned seconds, const std::function<void()>& work) {
    EXPECT_EXIT(
        {
            ::alarm(seconds);
            work();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "did not finish within " << seconds << " s";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void readAsAtStartUp(const IniSettingsStore& store) {
    store.read("Quorvane", "StartUpQ", "qStrup", "0");
    store.read("Quorvane", "Keys", "key1", "");
    store.read("Quorvane", "Keys", "key2", "");
}

// 8 MB of well-formed settings: hundreds of times more than this program
// writes, yet under the size the store still parsed. Every read parsed
// it all again, about 3 s a read, so the window took ten seconds to appear.
TEST(SettingsFileRegressionDeathTest, AnOversizedButWellFormedFileDoesNotStallStartUp) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Quorvane.ini");
    QByteArray text = "[quorvane/keys]\nkey1=400;500;1000;2000;True;\n[quorvane/padding]\n";
    for (int line = 0; text.size() < 8 * 1024 * 1024; ++line) text += "k" + QByteArray::number(line) + "=v\n";
    ASSERT_NO_FATAL_FAILURE(writeFile(path, text));

    const IniSettingsStore store(path);
    expectFinishesWithin(kStartUpSeconds, [&store] { readAsAtStartUp(store); });
}

// Every read reserved a buffer the size of the largest acceptable file
// (16 MB) whatever the file's size: ~1 ms a read in a release build, ~40 ms
// under AddressSanitizer, where this test shows it.
TEST(SettingsFileRegressionDeathTest, ReadingASmallFileRepeatedlyIsQuick) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Quorvane.ini");
    ASSERT_NO_FATAL_FAILURE(writeFile(path, "[quorvane/startupq]\nqstrup=1\n"));

    const IniSettingsStore store(path);
    constexpr int kStarts = 100;
    expectFinishesWithin(kStartUpSeconds, [&store] {
        for (int start = 0; start < kStarts; ++start) readAsAtStartUp(store);
    });
}

// Names were folded as Unicode text: a leading byte-order mark was dropped on
// the way out but not on the way back in, so the value could not be found.
TEST(SettingsFileRegression, NamesOfAnyBytesReadBackWhatWasWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    IniSettingsStore store(folder.filePath("Quorvane.ini"));
    const std::string names[] = {"\xEF\xBB\xBF\xEF\xBB\xBF; ", "\xFF\xFE", "caf\xC3\xA9", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        store.write("App", name, name, "v-" + name);
        EXPECT_EQ(store.read("App", name, name, "<absent>"), "v-" + name);
    }
    EXPECT_EQ(store.read("APP", "CAF\xC3\xA9", "caf\xC3\xA9", "<absent>"), "v-caf\xC3\xA9");
}

}  // namespace
}  // namespace quorvane
