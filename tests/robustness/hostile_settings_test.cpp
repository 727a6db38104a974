// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard window started on a settings file that is damaged, huge, in the
// way, locked, or full of records no program of ours would write. Whatever it
// finds, the window loads quickly, its keys type, the file it could not read is
// never overwritten, and "Save Keys" afterwards stores complete records or
// leaves the old data as it was.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "doubles.h"
#include "permissions_bind.h"
#include "keyboard/key_button.h"
#include "layout/layout_records.h"
#include "layout/size_value.h"
#include "platform/ini_settings_store.h"
#include "startup/startup_question.h"

namespace quorvane {
namespace {

constexpr qint64 kLoadBudgetMs = 2000;
constexpr KeyIndex kKeyA = 0;
const QString kFileName = QStringLiteral("Quorvane.ini");
const QString kKeptAsidePattern = QStringLiteral("Quorvane.ini.damaged-*");

// What "Save Keys" must do with the file the case leaves behind.
enum class SaveOutcome {
    Stored,              // the file was read: it now holds the new records and everything else it held
    KeptAsideAndStored,  // the file was not read: its bytes move aside, a fresh file holds the records
    Untouched,           // nothing can be written there: the old data stays as it was
};

// The cases that rely on permissions, which root ignores, drop the
// capabilities that let root ignore them.
enum class Needs { Anyone, NonRoot };

struct Paths {
    QString folder;
    QString file;
};

struct HostileCase {
    const char* name;
    std::function<void(const Paths&)> prepare;
    SaveOutcome outcome;
    Needs needs = Needs::Anyone;
    // Where key A must be after loading; nullopt when the file does not place it.
    std::optional<ControlGeometry> keyA = std::nullopt;
    // Anything more to check once "Save Keys" is done.
    std::function<void(const Paths&)> afterSave = nullptr;
};

constexpr ControlGeometry kBuiltKeyA{375, 375, 1560, 960, true};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

QByteArray programFile(const std::string& keyRecord, const std::string& panelRecord = {}) {
    std::string text = "[quorvane/keys]\nkey1=" + keyRecord + "\n";
    if (!panelRecord.empty()) text += "key2=" + panelRecord + "\n";
    text += "\n[quorvane/startupq]\nqstrup=1\n";
    return QByteArray::fromStdString(text);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::function<void(const Paths&)> fileHolding(QByteArray bytes) {
    return [bytes](const Paths& at) { writeFile(at.file, bytes); };
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string kMovedKeyA = "400;500;1000;2000;True;";

QByteArray binaryGarbage() {
    std::mt19937 random(20240517);
    QByteArray bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Bigger than any settings file: 50 MB of lines that would each parse.
void writeHugeFile(const Paths& at) {
    QFile file(at.file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray header = programFile(kMovedKeyA);
    ASSERT_EQ(file.write(header), header.size());
    const QByteArray chunk = QByteArray::fromStdString(repeated("padding=" + std::string(55, 'x') + "\n", 16384));
    for (qint64 written = header.size(); written < 50LL * 1024 * 1024; written += chunk.size()) {
        ASSERT_EQ(file.write(chunk), chunk.size());
    }
}

// Two fields 100,000 characters long: a zero-padded number, which reads as
// that number, and letters, which read as nothing.
std::string hundredThousandCharacterFields() {
    constexpr std::size_t kLength = 100'000;
    return std::string(kLength - 3, '0') + "400;" + std::string(kLength, 'x') + ";1000;";
}

void makeReadOnly(const QString& path) {
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
}

const HostileCase kCases[] = {
    {"EmptyFile", fileHolding({}), SaveOutcome::Stored},
    {"TruncatedInsideARecord", fileHolding("[quorvane/startupq]\nqstrup=1\n[quorvane/keys]\nkey1=400;500;1000;2000;Tr"),
     SaveOutcome::Stored, Needs::Anyone, ControlGeometry{400, 500, 1000, 2000, true}},
    {"TruncatedInsideAnEscape", fileHolding("[quorvane/keys]\nkey1=400;500;\\x3"), SaveOutcome::KeptAsideAndStored},
    {"TruncatedInsideASectionHeader", fileHolding("[quorvane/startupq]\nqstrup=1\n[quorvane/ke"),
     SaveOutcome::KeptAsideAndStored},
    {"BinaryGarbage", fileHolding(binaryGarbage()), SaveOutcome::KeptAsideAndStored},
    {"FiftyMegabytes", writeHugeFile, SaveOutcome::KeptAsideAndStored},
    {"FileInPlaceOfTheFolder",
     [](const Paths& at) {
         ASSERT_TRUE(QDir(at.folder).removeRecursively());
         writeFile(at.folder, "not a folder");
     },
     SaveOutcome::Untouched},
    {"SymlinkToTheFile",
     [](const Paths& at) {
         const QString target = at.folder + "/../dotfiles/quorvane.ini";
         ASSERT_TRUE(QDir().mkpath(at.folder + "/../dotfiles"));
         writeFile(target, programFile(kMovedKeyA));
         ASSERT_TRUE(QFile::link("../dotfiles/quorvane.ini", at.file));
     },
     SaveOutcome::Stored, Needs::Anyone, ControlGeometry{400, 500, 1000, 2000, true},
     // The user's link stays a link, and the saved records went where it points.
     [](const Paths& at) {
         EXPECT_TRUE(QFileInfo(at.file).isSymLink());
         const IniSettingsStore target(at.folder + "/../dotfiles/quorvane.ini");
         EXPECT_EQ(target.read("Quorvane", "Keys", "key1", "<none>"),
                   IniSettingsStore(at.file).read("Quorvane", "Keys", "key1", "<none>"));
     }},
    {"DirectoryInPlaceOfTheFile", [](const Paths& at) { ASSERT_TRUE(QDir().mkpath(at.file + "/inside")); },
     SaveOutcome::Untouched},
    {"UnreadableFile",
     [](const Paths& at) {
         writeFile(at.file, programFile(kMovedKeyA));
         ASSERT_TRUE(QFile::setPermissions(at.file, QFile::WriteOwner));
     },
     SaveOutcome::KeptAsideAndStored, Needs::NonRoot},
    {"ReadOnlyFolder",
     [](const Paths& at) {
         writeFile(at.file, programFile(kMovedKeyA));
         makeReadOnly(at.folder);
     },
     SaveOutcome::Untouched, Needs::NonRoot, ControlGeometry{400, 500, 1000, 2000, true}},
    {"ReadOnlyFile",
     [](const Paths& at) {
         writeFile(at.file, programFile(kMovedKeyA));
         makeReadOnly(at.file);
     },
     SaveOutcome::Untouched, Needs::NonRoot, ControlGeometry{400, 500, 1000, 2000, true}},
    {"TenThousandFields", fileHolding(programFile(repeated(kMovedKeyA, 2000), repeated("10;20;True;", 3334))),
     SaveOutcome::Stored, Needs::Anyone, ControlGeometry{400, 500, 1000, 2000, true}},
    {"NotANumber", fileHolding(programFile("nan;NaN;nan;-nan;nan;", "nan;nan;nan;")), SaveOutcome::Stored,
     Needs::Anyone, kBuiltKeyA},
    {"Infinity", fileHolding(programFile("inf;-inf;infinity;INF;inf;", "inf;-inf;inf;")), SaveOutcome::Stored,
     Needs::Anyone, kBuiltKeyA},
    {"BeyondTheFloatRange", fileHolding(programFile("1e39;1e39;-1e39;1e39;1e39;", "1e39;-1e39;1e39;")),
     SaveOutcome::Stored, Needs::Anyone, kBuiltKeyA},
    {"NegativeSizes", fileHolding(programFile("-375;-1;-300;-400;True;")), SaveOutcome::Stored, Needs::Anyone,
     ControlGeometry{375, 375, -300, -400, true}},
    {"EmptyFields", fileHolding(programFile(";;;;;;;;;;", ";;;;;;")), SaveOutcome::Stored, Needs::Anyone, kBuiltKeyA},
    {"HundredThousandCharacterFields", fileHolding(programFile(hundredThousandCharacterFields(), "1;2;True;")),
     SaveOutcome::Stored, Needs::Anyone, ControlGeometry{400, 375, 1000, 960, true}},
};

ControlGeometry geometryOf(const PlacedWidget& control) {
    return {control.height(), control.width(), control.top(), control.left(), control.isVisible()};
}

std::string keyRecordOf(KeyboardWindow& form) {
    return encodeKeyLayout([&form](KeyIndex index) { return geometryOf(*form.keyPad().control(index)); });
}

std::string panelRecordOf(KeyboardWindow& form) {
    auto placement = [](const PlacedWidget& c) { return PanelPlacement{c.left(), c.top(), c.isVisible()}; };
    return encodePanelLayout({placement(form.layoutPanel().frame()), placement(form.sizingPanel().frame()),
                              placement(form.commandsPanel().frame()), placement(form.alwaysOnTop().control())});
}

bool isCompleteKeyRecord(std::string_view record) {
    for (const auto& [index, u] : decodeKeyLayout(record)) {
        if (!u.height || !u.width || !u.top || !u.left || !u.visible) return false;
    }
    return true;
}

// Reads a file even where the case took the owner's read permission away.
QByteArray digestOf(const QString& path) {
    const auto permissions = QFile::permissions(path);
    QFile::setPermissions(path, permissions | QFile::ReadOwner);
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    QFile::setPermissions(path, permissions);
    return read ? hash.result() : QByteArray("<unreadable>");
}

// Everything under a folder: each entry's kind, and each file's content digest.
using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshotOf(const QString& folder) {
    Snapshot entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            entries[name] = "link to " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            entries[name] = "folder";
        } else {
            entries[name] = digestOf(path);
        }
    }
    return entries;
}

std::string describe(const Snapshot& snapshot) {
    std::string text;
    for (const auto& [name, content] : snapshot) text += name.toStdString() + " ";
    return text;
}

// Lets the case's permissions be undone before the temporary folder goes.
void makeWritableAgain(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class HostileSettings : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        const HostileCase& hostile = GetParam();
        if (hostile.needs == Needs::NonRoot) {
            permissions_.emplace();
            ASSERT_EQ(permissions_->failure(), "") << "file permissions do not bind this test";
        }
        ASSERT_TRUE(root_.isValid());
        paths_.folder = root_.filePath(QStringLiteral("config"));
        paths_.file = paths_.folder + u'/' + kFileName;
        ASSERT_TRUE(QDir().mkpath(paths_.folder));
        ASSERT_NO_FATAL_FAILURE(hostile.prepare(paths_));
        wasFile_ = QFileInfo(paths_.file).isFile();
        if (wasFile_) originalDigest_ = digestOf(paths_.file);
        original_ = snapshotOf(root_.path());
        answerBefore_ = IniSettingsStore(paths_.file).read("Quorvane", "StartUpQ", "qStrup", "<none>");
    }

    void TearDown() override {
        if (!root_.isValid()) return;
        QDirIterator it(root_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) makeWritableAgain(it.next());
    }

    QStringList keptAside() const {
        return QDir(paths_.folder).entryList({kKeptAsidePattern}, QDir::Files | QDir::Hidden | QDir::System);
    }

    void expectNothingChanged(const char* since) const {
        const Snapshot now = snapshotOf(root_.path());
        EXPECT_TRUE(now == original_) << "files changed " << since << "; before: " << describe(original_)
                                      << "; after: " << describe(now);
    }

    std::optional<testing::PermissionsBind> permissions_;  // capabilities back only once the folder is gone
    QTemporaryDir root_;
    Paths paths_;
    bool wasFile_ = false;
    QByteArray originalDigest_;
    Snapshot original_;
    std::string answerBefore_;  // the start-up answer, as an example of a value saving must keep
};

TEST_P(HostileSettings, LoadsQuicklyTypesAndSavesWithoutLosingData) {
    const HostileCase& hostile = GetParam();
    IniSettingsStore store(paths_.file);
    testing::Rig rig;
    KeyboardWindowServices services = rig.services();
    services.settings = &store;

    KeyboardWindow form(services);
    QElapsedTimer clock;
    clock.start();
    form.load();
    EXPECT_LT(clock.elapsed(), kLoadBudgetMs) << "the start steps took too long";

    // Either the keyboard is up, or the start-up question it shows first.
    const bool questionShown = form.questionWindow() && form.questionWindow()->isVisible();
    EXPECT_TRUE(form.isVisible() || questionShown);
    QTest::mouseClick(form.keyPad().button(kKeyA), Qt::LeftButton);
    ASSERT_FALSE(rig.sender.sent.empty()) << "key A did not type";
    EXPECT_EQ(rig.sender.sent.back(), "{a}");

    for (const KeyInfo& key : everyKey()) {
        const PlacedWidget& control = *form.keyPad().control(key.index);
        EXPECT_TRUE(isAcceptableSize(control.width()) && isAcceptableSize(control.height())) << key.index;
        EXPECT_TRUE(std::isfinite(control.left()) && std::isfinite(control.top())) << key.index;
    }
    if (hostile.keyA) {
        const ControlGeometry a = geometryOf(*form.keyPad().control(kKeyA));
        EXPECT_EQ(a.height, hostile.keyA->height);
        EXPECT_EQ(a.width, hostile.keyA->width);
        EXPECT_EQ(a.top, hostile.keyA->top);
        EXPECT_EQ(a.left, hostile.keyA->left);
        EXPECT_EQ(a.visible, hostile.keyA->visible);
    }
    expectNothingChanged("while loading");

    const std::string shownKeys = keyRecordOf(form);
    const std::string shownPanels = panelRecordOf(form);
    form.layoutPanel().onSaveKeysClicked();

    const IniSettingsStore reader(paths_.file);
    switch (hostile.outcome) {
    case SaveOutcome::Stored:
        EXPECT_TRUE(keptAside().isEmpty());
        // What else the file held is still there.
        EXPECT_EQ(reader.read("Quorvane", "StartUpQ", "qStrup", "<none>"), answerBefore_);
        break;
    case SaveOutcome::KeptAsideAndStored: {
        const QStringList aside = keptAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(digestOf(paths_.folder + u'/' + aside.front()), originalDigest_) << "the kept-aside bytes differ";
        break;
    }
    case SaveOutcome::Untouched: expectNothingChanged("by a save that could not be done"); return;
    }
    const std::string savedKeys = reader.read("Quorvane", "Keys", "key1", "<none>");
    EXPECT_EQ(savedKeys, shownKeys);
    EXPECT_TRUE(isCompleteKeyRecord(savedKeys));
    EXPECT_EQ(reader.read("Quorvane", "Keys", "key2", "<none>"), shownPanels);
    if (hostile.afterSave) hostile.afterSave(paths_);

    // The next start shows exactly what was saved.
    KeyboardWindow restarted(services);
    restarted.load();
    EXPECT_EQ(keyRecordOf(restarted), shownKeys);
    EXPECT_EQ(panelRecordOf(restarted), shownPanels);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quorvane
