// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ini_settings_store.h"
#include "memory_settings_store.h"
#include "permissions_bind.h"

namespace quorvane {
namespace {

// ---------------------------------------------------------------------------
// What every settings store promises, run against both stores.

// Writes through one store object and reads through another over the same
// file, so a value only counts once it is really on disk.
class IniHarness {
public:
    // Checks settings stores in two layers. The contract tests run against a store on disk and one
    // in memory, writing through a harness's writer and reading through its reader, so both must
    // keep the same promises. Most of the rest look at the file behind the disk store: its exact
    // bytes, its replacement on a write, damaged files moved aside, and writes that cannot be
    // done. They arrange a temporary folder, act through a store, then compare bytes, names or a
    // snapshot of the whole folder.
    SettingsStore& writer() { return writer_; }
    const SettingsStore& reader() const { return reader_; }

private:
    // The order of these members matters: path_ is built from dir_ and both stores from path_.
    // Destruction runs backwards, so the folder is removed only after both stores are gone.
    QTemporaryDir dir_;
    QString path_ = dir_.path() + QStringLiteral("/Quorvane/Quorvane.ini");
    IniSettingsStore writer_{path_};
    IniSettingsStore reader_{path_};
};

class MemoryHarness {
public:
    SettingsStore& writer() { return store_; }
    const SettingsStore& reader() const { return store_; }

private:
    MemorySettingsStore store_;
};

template <typename Harness>
class SettingsStoreContract : public ::testing::Test {
protected:
    // Made anew for each test, so nothing stored by one is seen by the next. Tests write
    // this->harness because the base class depends on the template parameter.
    Harness harness;
};

using Stores = ::testing::Types<IniHarness, MemoryHarness>;
TYPED_TEST_SUITE(SettingsStoreContract, Stores);

struct Address {
    std::string_view application, section, key;
};

TYPED_TEST(SettingsStoreContract, NamesMatchWithoutRegardToLetterCase) {
    const std::pair<Address, Address> cases[] = {
        {{"Quorvane", "Keys", "Key1"}, {"quorvane", "keys", "key1"}},
        {{"quorvane", "keys", "key2"}, {"QUORVANE", "KEYS", "KEY2"}},
        {{"QuOrVaNe", "kEyS", "kEy3"}, {"qUoRvAnE", "KeYs", "KeY3"}},
    };
    // The value is the key in its written spelling, which shows that only names are folded: "kEy3"
    // is found under "KeY3" and comes back as "kEy3".
    for (const auto& [written, read] : cases) {
        this->harness.writer().write(written.application, written.section, written.key, written.key);
        EXPECT_EQ(this->harness.reader().read(read.application, read.section, read.key, "default"), written.key);
    }
    // A second write under other letter case replaces the value rather than adding one.
    this->harness.writer().write("QUORVANE", "KEYS", "KEY1", "replaced");
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Keys", "key1", "default"), "replaced");
}

TYPED_TEST(SettingsStoreContract, AnEmptyValueIsStoredAndIsNotTheDefault) {
    this->harness.writer().write("Quorvane", "Keys", "key1", "");
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Keys", "key1", "default"), "");
}

TYPED_TEST(SettingsStoreContract, NothingStoredYetGivesTheDefault) {
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Keys", "key1", "first start"), "first start");
    this->harness.writer().write("Quorvane", "Keys", "key1", "stored");
    // Each address differs from the stored one in a single part, so a store that ignored
    // application, section or key would return "stored" for one of them.
    const Address missing[] = {{"Other", "Keys", "key1"}, {"Quorvane", "Other", "key1"}, {"Quorvane", "Keys", "key2"}};
    for (const auto& address : missing) {
        EXPECT_EQ(this->harness.reader().read(address.application, address.section, address.key, "dflt"), "dflt")
            << address.application << '/' << address.section << '/' << address.key;
    }
}

// Joined with plain slashes, the first three addresses would all become a/b/c/k. "%6B" is percent
// notation for k and must stay apart from the plain "k", and ";k" would look like a comment at the
// start of a line.
TYPED_TEST(SettingsStoreContract, AddressesNeverRunIntoEachOther) {
    // Names holding the characters a file format might use as separators.
    const Address addresses[] = {
        {"a/b", "c", "k"}, {"a", "b/c", "k"}, {"a", "b", "c/k"}, {"a]", "[b", "k=1"}, {"a", "b", "k"},
        {"a b", "c", "k"}, {"a", "b", "%6B"}, {"", "", ""},      {"ä", "ß", "ﬀ"},     {"a", "b", ";k"},
    };
    // Everything is written before anything is read, so two addresses sharing one slot show up as
    // an overwritten value. Each value spells out its own address, which tells whose write won.
    for (const auto& a : addresses) {
        this->harness.writer().write(
            a.application, a.section, a.key,
            std::string(a.application) + '|' + std::string(a.section) + '|' + std::string(a.key));
    }
    for (const auto& a : addresses) {
        EXPECT_EQ(this->harness.reader().read(a.application, a.section, a.key, "missing"),
                  std::string(a.application) + '|' + std::string(a.section) + '|' + std::string(a.key));
    }
}

TYPED_TEST(SettingsStoreContract, WritingOneValueKeepsTheOthers) {
    this->harness.writer().write("Quorvane", "Keys", "key1", "one");
    this->harness.writer().write("Quorvane", "Keys", "key2", "two");
    this->harness.writer().write("Quorvane", "Options", "key1", "three");
    // Replaces a value that has a neighbour in its section and a namesake in another; both must
    // survive.
    this->harness.writer().write("Quorvane", "Keys", "key1", "uno");
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Keys", "key1", ""), "uno");
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Keys", "key2", ""), "two");
    EXPECT_EQ(this->harness.reader().read("Quorvane", "Options", "key1", ""), "three");
}

struct ValueCase {
    // Also the key the value is stored under, so two cases with the same text, even in different
    // letter case, would overwrite each other.
    std::string_view what;
    // Can hold zero bytes, but a literal containing one needs its length given, as the control
    // bytes case does with 6; otherwise the value would end at the zero.
    std::string value;
};

std::string longText(std::size_t length) {
    const std::string_view pattern = "375;1559.5;True;@ \"q\" \\ é\n";
    std::string text;
    while (text.size() < length) text += pattern;
    // Whole copies overshoot: the pattern is 27 bytes, so 4000 takes 149 copies, 4023 bytes, and
    // the last 23 are cut off.
    text.resize(length);
    return text;
}

const ValueCase kValueCases[] = {
    {"empty", ""},
    {"leading spaces", "  lead"},
    {"trailing spaces", "trail  "},
    {"only a space", " "},
    {"spaces both ends", " both "},
    {"leading tab", "\tx"},
    {"semicolons", "375;375;1560;960;True;"},
    {"lone semicolon", ";"},
    {"at sign first", "@"},
    {"at sign with a type", "@String(x)"},
    {"double at sign", "@@x"},
    {"at sign later", "a@b"},
    {"double quotes", "\"quoted\""},
    {"single quotes", "'single'"},
    {"backslash", "back\\slash"},
    {"trailing backslash", "end\\"},
    {"escape lookalike", "\\x41\\n\\\\"},
    {"newline", "line1\nline2"},
    {"carriage return and newline", "a\r\nb\r"},
    {"trailing newline", "text\n"},
    {"equals sign", "a=b="},
    {"section lookalike", "[quorvane/keys]"},
    {"comment lookalikes", "; not\n# a comment"},
    {"percent", "%41%"},
    {"non-ASCII UTF-8", "ünïcödé 日本語 🎹"},
    {"control bytes", std::string("a\0b\x01\x1f\x7f", 6)},
    {"bytes that are not UTF-8", "\xff\xfe\x80"},
    {"a few thousand characters", longText(4000)},
    {"ten thousand characters", longText(10000)},
};

TYPED_TEST(SettingsStoreContract, ValuesComeBackExactlyAsWritten) {
    // All in one store, so each value also has to survive the others being written.
    for (const auto& c : kValueCases) {
        this->harness.writer().write("Quorvane", "Values", c.what, c.value);
    }
    for (const auto& c : kValueCases) {
        EXPECT_EQ(this->harness.reader().read("Quorvane", "Values", c.what, "default"), c.value) << c.what;
    }
}

TEST(MemorySettingsStore, RefusedWritesChangeNothing) {
    MemorySettingsStore store;
    store.write("Quorvane", "Keys", "key1", "kept");
    // From here on writes are dropped without an error: key1 keeps its earlier value, key2 stays
    // absent, and saveCount covers only the accepted write.
    store.setWritesFail(true);
    store.write("Quorvane", "Keys", "key1", "lost");
    store.write("Quorvane", "Keys", "key2", "lost");
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "kept");
    EXPECT_EQ(store.read("Quorvane", "Keys", "key2", "default"), "default");
    EXPECT_EQ(store.saveCount(), 1);
}

// ---------------------------------------------------------------------------
// The store on disk.

QByteArray bytesOf(const QString& path) {
    // A file that cannot be opened gives the same result as an empty one, so a test must make a
    // file readable before it compares contents.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry below a folder: "d" for a directory, or the file's bytes.
std::map<QString, QByteArray> snapshotOf(const QString& root) {
    // Holds names and contents but no modes or inodes, so a file rewritten with the same bytes
    // does not count as a change.
    std::map<QString, QByteArray> entries;
    const QDir dir(root);
    // Hidden and system entries are asked for so that a leftover temporary file is seen too.
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (info.isDir()) {
            entries[info.fileName()] = "d";
            // Names from below get this folder's name in front: a store gives "Quorvane" with "d"
            // and "Quorvane/Quorvane.ini" with its bytes.
            for (const auto& [name, bytes] : snapshotOf(info.filePath())) entries[info.fileName() + '/' + name] = bytes;
        } else {
            entries[info.fileName()] = bytesOf(info.filePath());
        }
    }
    return entries;
}

class IniSettingsStoreTest : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, which is when the folder is deleted. A folder left at 0500
    // would not let its files be removed.
    void TearDown() override {
        // Give back the permissions a test took away so the folder can be removed.
        for (const QString& path : lockedPaths_) ::chmod(QFile::encodeName(path).constData(), 0700);
    }

    QString folder() const { return dir_.path() + QStringLiteral("/Quorvane"); }
    QString path() const { return folder() + QStringLiteral("/Quorvane.ini"); }
    void setMode(const QString& path, mode_t mode) {
        // Noted before the mode changes, so TearDown covers the path even if the assertion fails.
        lockedPaths_.push_back(path);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    QStringList setAsideFiles() const {
        return QDir(folder()).entryList({QStringLiteral("Quorvane.ini.damaged-*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir_;
    QStringList lockedPaths_;
};

TEST_F(IniSettingsStoreTest, WorksWithoutAnyQtApplicationObject) {
    // This binary never creates one; the store must not need it.
    IniSettingsStore store(path());
    store.write("Quorvane", "Keys", "key1", "x");
    EXPECT_EQ(IniSettingsStore(path()).read("Quorvane", "Keys", "key1", ""), "x");
}

TEST_F(IniSettingsStoreTest, ReadingOnFirstStartCreatesNothing) {
    IniSettingsStore store(path());
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "default");
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(IniSettingsStoreTest, TheFileIsPlainTextAPersonCanRead) {
    IniSettingsStore store(path());
    store.write("Quorvane", "Keys", "Key1", "375;375;1560;960;True;");
    store.write("Quorvane", "Keys", "key2", " @\"x\"\\ ");
    // Names are folded to lower case. In values, a space at either end becomes \x20 and a
    // backslash is doubled, while quotes, semicolons and @ stay: a space, @"x", a backslash and a
    // space are stored as \x20@"x"\\\x20.
    EXPECT_EQ(bytesOf(path()), "[quorvane/keys]\nkey1=375;375;1560;960;True;\nkey2=\\x20@\"x\"\\\\\\x20\n");
}

TEST_F(IniSettingsStoreTest, AHandEditedFileIsRead) {
    writeBytes(path(),
               "\xEF\xBB\xBF; edited by hand\r\n\r\n[Quorvane/Keys]\r\n  Key1=abc;\r\n# note\r\n"
               "[QUORVANE/OPTIONS]\r\nFlag=True\r\n");
    IniSettingsStore store(path());
    // The byte-order mark, CRLF line ends, indented key and comments must not leak into the value,
    // but the final semicolon belongs to it.
    EXPECT_EQ(store.read("quorvane", "keys", "key1", "default"), "abc;");
    EXPECT_EQ(store.read("Quorvane", "Options", "flag", "default"), "True");
}

TEST_F(IniSettingsStoreTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    writeBytes(path(), "");
    IniSettingsStore store(path());
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "default");
    store.write("Quorvane", "Keys", "key1", "x");
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "x");
    // Had the empty file been taken as damaged, the write would have moved it aside.
    EXPECT_TRUE(setAsideFiles().isEmpty());
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(IniSettingsStoreTest, EachWriteReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
    IniSettingsStore store(path());
    store.write("Quorvane", "Keys", "key1", "first");
    const ino_t before = inodeOf(path());
    // A file that cannot be examined gives 0, and the comparison after the second write would then
    // pass for the wrong reason.
    ASSERT_NE(before, 0u);
    store.write("Quorvane", "Keys", "key1", "second");
    // A new inode means the file was written beside and renamed over the old
    // one, so there was never a half-written file under this name.
    EXPECT_NE(inodeOf(path()), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Quorvane.ini")});
    // On disk when write returns, without help from the object that wrote it.
    EXPECT_TRUE(bytesOf(path()).contains("key1=second\n"));
}

struct UnwritableCase {
    const char* name;
    bool rootCanWriteAnyway;  // permissions do not stop root: the case drops its capabilities
    // Builds the obstacle; returns the store's file path.
    std::function<QString(const QString& dir, const std::function<void(const QString&, mode_t)>& setMode)> arrange;
};

class UnwritableStoreTest : public IniSettingsStoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStoreTest, AWriteThatCannotBeDoneChangesNothingAndDoesNotCrash) {
    const UnwritableCase& c = GetParam();
    // Set up before the obstacle is built and kept until the checks are done, so root is bound by
    // the same modes throughout. It stays empty for cases that do not rest on permissions.
    std::optional<testing::PermissionsBind> permissions;
    if (c.rootCanWriteAnyway) {
        permissions.emplace();
        ASSERT_EQ(permissions->failure(), "") << "file permissions do not bind this test";
    }
    const QString storePath = c.arrange(dir_.path(), [this](const QString& p, mode_t m) { setMode(p, m); });
    // Read once the obstacle stands: "old value" where a good file is merely locked, "default"
    // otherwise. The snapshot also precedes the writes, so a temporary file they leave behind
    // shows as a difference.
    const std::string before = IniSettingsStore(storePath).read("Quorvane", "Keys", "key1", "default");
    const auto snapshot = snapshotOf(dir_.path());

    IniSettingsStore store(storePath);
    store.write("Quorvane", "Keys", "key1", "new value");
    store.write("Quorvane", "Keys", "key2", "another");

    EXPECT_EQ(snapshotOf(dir_.path()), snapshot);
    // Asks the same object that tried to write, so a value kept only in its memory after the
    // failure would be noticed.
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), before);
    EXPECT_EQ(store.read("Quorvane", "Keys", "key2", "default"), "default");
}

QString storeWithOneValue(const QString& dir) {
    const QString path = dir + QStringLiteral("/Quorvane/Quorvane.ini");
    // Has to happen while the folder is still writable; callers take permissions away afterwards.
    IniSettingsStore(path).write("Quorvane", "Keys", "key1", "old value");
    return path;
}

// The first two obstacles put a folder where a file belongs, or the reverse, which stops root as
// well. The other three rest on mode bits alone, hence their true flag.
const UnwritableCase kUnwritableCases[] = {
    {"DirectoryWhereTheFileBelongs", false,
     [](const QString& dir, const auto&) {
         const QString path = dir + QStringLiteral("/Quorvane/Quorvane.ini");
         QDir().mkpath(path);
         return path;
     }},
    {"FileWhereTheFolderBelongs", false,
     [](const QString& dir, const auto&) {
         writeBytes(dir + QStringLiteral("/Quorvane"), "not a folder");
         return dir + QStringLiteral("/Quorvane/Quorvane.ini");
     }},
    {"ReadOnlyFolder", true,
     [](const QString& dir, const auto& setMode) {
         const QString path = storeWithOneValue(dir);
         setMode(QFileInfo(path).absolutePath(), 0500);
         return path;
     }},
    {"ReadOnlyFile", true,
     [](const QString& dir, const auto& setMode) {
         const QString path = storeWithOneValue(dir);
         // The folder stays writable, so a rename could still replace the file. The file's own
         // read-only mode has to be respected all the same.
         setMode(path, 0400);
         return path;
     }},
    {"DamagedFileInAReadOnlyFolder", true,
     [](const QString& dir, const auto& setMode) {
         const QString path = dir + QStringLiteral("/Quorvane/Quorvane.ini");
         writeBytes(path, QByteArray("\x00\x01garbage", 9));
         // The file can be read but is damaged, so a write would first have to move it aside. The
         // folder's mode forbids that, and the damaged bytes must stay in place.
         setMode(QFileInfo(path).absolutePath(), 0500);
         return path;
     }},
};

// The case name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableStoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* what;
    QByteArray bytes;
};

QByteArray everyByte() {
    QByteArray bytes;
    // 7 and 256 share no factor, so 512 steps reach each byte value exactly twice, in scattered
    // order: 0, 7, 14, and at step 37, 259 % 256 = 3.
    for (int i = 0; i < 512; ++i) bytes += static_cast<char>(i * 7 % 256);
    return bytes;
}

// One bad line spoils the whole file: "just words" follows a valid key1=abc, yet key1 must read as
// the default. The cut-off escape has one hex digit where \x20 has two, and no newline after it.
const DamagedCase kDamagedCases[] = {
    {"binary garbage", everyByte()},
    {"section header never closed", "[quorvane/keys\nkey1=abc\n"},
    {"setting before any section", "key1=abc\n[quorvane/keys]\n"},
    {"section header without an application", "[keys]\nkey1=abc\n"},
    {"line that is no setting", "[quorvane/keys]\nkey1=abc\njust words\n"},
    {"unknown escape", "[quorvane/keys]\nkey1=a\\qb\n"},
    {"cut-off escape", "[quorvane/keys]\nkey1=abc\\x4"},
    {"broken name escape", "[quorvane/keys]\nkey%4=abc\n"},
};

TEST_F(IniSettingsStoreTest, ADamagedFileReadsAsDefaultsAndIsKeptAsideBeforeTheFirstWrite) {
    for (const auto& c : kDamagedCases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case moved aside, or the count below would grow with each turn.
        QDir(folder()).removeRecursively();
        writeBytes(path(), c.bytes);
        IniSettingsStore store(path());

        EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "default");
        EXPECT_EQ(bytesOf(path()), c.bytes);
        EXPECT_TRUE(setAsideFiles().isEmpty()) << "reading alone moves nothing";

        store.write("Quorvane", "Keys", "key2", "fresh");
        // The first write left a well-formed file, so this one must move nothing: the count stays
        // at 1.
        store.write("Quorvane", "Keys", "key3", "fresher");
        const QStringList aside = setAsideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(folder() + '/' + aside.front()), c.bytes);
        EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "default");
        EXPECT_EQ(store.read("Quorvane", "Keys", "key2", "default"), "fresh");
        EXPECT_EQ(store.read("Quorvane", "Keys", "key3", "default"), "fresher");
    }
}

TEST_F(IniSettingsStoreTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    IniSettingsStore store(path());
    // Damages the file after the store object was made, so write has to go by what is on disk now.
    writeBytes(path(), "first damage");
    store.write("Quorvane", "Keys", "key1", "x");
    writeBytes(path(), "second damage");
    store.write("Quorvane", "Keys", "key1", "y");
    QStringList kept;
    for (const QString& name : setAsideFiles()) kept << QString::fromUtf8(bytesOf(folder() + '/' + name));
    // The files are listed by name, which need not follow the order of damage, so their contents
    // are sorted before comparing.
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("first damage"), QStringLiteral("second damage")}));
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "y");
}

TEST_F(IniSettingsStoreTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const testing::PermissionsBind permissions;
    ASSERT_EQ(permissions.failure(), "") << "file permissions do not bind this test";
    writeBytes(path(), "[quorvane/keys]\nkey1=secret\n");
    // Mode 0000 stops reading, but a rename needs rights on the folder only, so the file can still
    // be moved aside.
    setMode(path(), 0000);
    IniSettingsStore store(path());
    EXPECT_EQ(store.read("Quorvane", "Keys", "key1", "default"), "default");

    store.write("Quorvane", "Keys", "key2", "fresh");
    const QStringList aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1);
    // A rename keeps the mode, so without this bytesOf could not open the file and would return
    // nothing.
    setMode(folder() + '/' + aside.front(), 0600);
    EXPECT_EQ(bytesOf(folder() + '/' + aside.front()), "[quorvane/keys]\nkey1=secret\n");
    EXPECT_EQ(store.read("Quorvane", "Keys", "key2", "default"), "fresh");
}

TEST(DefaultSettingsPath, LivesInTheUsersConfigurationFolder) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array for an unset variable and for an empty one; this flag tells
    // which state to restore.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/quorvane-config-home");
    const QString path = defaultSettingsPath();
    // Restored before the check, so later tests in the same process see the earlier environment
    // whatever the result.
    if (wasSet) {
        qputenv("XDG_CONFIG_HOME", saved);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(path, QStringLiteral("/tmp/quorvane-config-home/Quorvane/Quorvane.ini"));
}

}  // namespace
}  // namespace quorvane
