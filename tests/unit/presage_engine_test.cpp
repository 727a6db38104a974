// SPDX-License-Identifier: GPL-3.0-or-later
// The presage module as the program loads it: real engine, real data, and
// the ways loading can fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "suggestions/completion.h"
#include "suggestions/engine/learned_words.h"
#include "suggestions/engine/predictor_loader.h"

namespace quorvane {
namespace {

// Only the module path is set, from a macro fixed when the test is compiled; every other option
// keeps its default. Each test gets its own copy, so a database path or learning switched on in
// one cannot reach another.
PredictorOptions builtModule() {
    PredictorOptions options;
    options.modulePath = QStringLiteral(QUORVANE_PRESAGE_MODULE);
    return options;
}

// The mask drops the file type bits that stat puts in the same field, so a regular file with
// st_mode 0100600 compares equal to 0600. A failed stat gives 0, which none of the expected modes
// equals, so a file that was never created fails the test too.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

TEST(PresageEngine, PredictsEnglishWordsQuickly) {
    const PredictorLoad load = loadWordPredictor(builtModule());
    ASSERT_TRUE(load.predictor) << load.reason.toStdString();

    // The steady clock cannot jump when the system time is adjusted. Loading is left out of the
    // measurement; only the one prediction counts.
    const auto start = std::chrono::steady_clock::now();
    const auto words = load.predictor->predict("I would like to th", kSuggestionCount);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty("predict_microseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));

    EXPECT_EQ(words.size(), kSuggestionCount);
    // The predictor is given the whole context, the filter only the unfinished word. Equal sizes
    // mean that the filter dropped nothing.
    EXPECT_EQ(pickableSuggestions("th", words).size(), words.size()) << "every word completes \"th\"";
    EXPECT_NE(std::ranges::find(words, "think"), words.end());
    // Far below what a person notices; the strip asks off the click path anyway.
    EXPECT_LT(elapsed, std::chrono::milliseconds(100));
}

TEST(PresageEngine, OurModelOffersContractionsAndPossessives) {
    PredictorOptions options = builtModule();
    options.databasePath = QStringLiteral(QUORVANE_WORD_MODEL);
    const PredictorLoad load = loadWordPredictor(options);
    ASSERT_TRUE(load.predictor) << load.reason.toStdString();
    ASSERT_TRUE(load.notice.isEmpty()) << load.notice.toStdString();
    struct Case {
        const char* context;
        const char* offered;  // among the five
    };
    const Case cases[] = {
        {"I don", "don't"}, {"I don'", "don't"}, {"I'", "I'm"},      {"it'", "it's"},
        {"you'", "you're"}, {"John'", "John's"}, {"I can", "can't"},
    };
    for (const Case& c : cases) {
        const std::string context = c.context;
        const std::string typed = context.substr(context.find_last_of(' ') + 1);
        const auto words = pickableSuggestions(typed, load.predictor->predict(context, kSuggestionCount));
        EXPECT_NE(std::ranges::find(words, c.offered), words.end()) << c.context;
    }
    // Typed a letter at a time: presage leaves out what it offered earlier in
    // the word ("don't" at "do", not at "don"), yet offers it again once the
    // apostrophe is typed.
    load.predictor->predict("", kSuggestionCount);
    // These calls must stay in this order on the same predictor, because each answer depends on
    // the ones before it. The word has to be offered here first, or its absence at "don" would
    // prove nothing.
    const auto atDo = load.predictor->predict("do", kSuggestionCount);
    ASSERT_NE(std::ranges::find(atDo, "don't"), atDo.end());
    const auto atDon = load.predictor->predict("don", kSuggestionCount);
    EXPECT_EQ(std::ranges::find(atDon, "don't"), atDon.end());
    const auto afterApostrophe = load.predictor->predict("don'", kSuggestionCount);
    EXPECT_NE(std::ranges::find(afterApostrophe, "don't"), afterApostrophe.end());
    // After the contraction a new word is predicted from it.
    const auto next = load.predictor->predict("I don't ", kSuggestionCount);
    EXPECT_NE(std::ranges::find(next, "know"), next.end());
}

TEST(PresageEngine, ReadsNoProfileAndLearnsNothingWhileLearningIsOff) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    {
        // The inner block ends the predictor's life while HOME still points at the temporary
        // folder, so anything written on closing would be found there as well.
        const PredictorLoad load = loadWordPredictor(builtModule());
        ASSERT_TRUE(load.predictor) << load.reason.toStdString();
        load.predictor->predict("the quick brown fox jumps ", kSuggestionCount);
    }
    qputenv("HOME", oldHome);
    // Hidden entries count, since a profile is often a dot file. "." and ".." are left out because
    // they would make every folder look filled.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "presage wrote into the home folder";
}

struct BrokenCase {
    const char* name;
    QString modulePath;   // empty: the built module
    QByteArray database;  // written to a temporary file; "missing": no file at all
    const char* reasonMentions;
};

TEST(PresageEngine, BrokenPartsGiveAReasonInsteadOfACrash) {
    QTemporaryDir dir;
    const BrokenCase cases[] = {
        {"no module", dir.filePath(QStringLiteral("libnothing.so")), {}, "module"},
        {"no data", {}, "missing", "libpresage-data"},
        {"damaged data", {}, QByteArray(4096, 'x'), "failed"},
        {"empty data", {}, QByteArray(), "failed"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        PredictorOptions options = builtModule();
        if (!c.modulePath.isEmpty()) options.modulePath = c.modulePath;
        // The case's name gives each database its own file, so "no data" cannot find one left by
        // another case.
        options.databasePath = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".db"));
        if (c.database != "missing") {
            QFile file(options.databasePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Empty content still leaves a file of zero bytes, unlike "missing". The file closes
            // at the end of this block, so its bytes are written out before the module is loaded.
            file.write(c.database);
        }
        const PredictorLoad load = loadWordPredictor(options);
        EXPECT_FALSE(load.predictor);
        EXPECT_TRUE(load.reason.contains(QLatin1String(c.reasonMentions))) << load.reason.toStdString();
    }
}

TEST(PresageEngine, LearnedWordsStayPrivateAndCanBeForgotten) {
    QTemporaryDir dataHome;
    // The temporary folder starts without the "Quorvane" subfolder, so loading with learning on
    // has to lead to its creation, and its mode is checked below.
    const QString path = dataHome.filePath(QStringLiteral("Quorvane/learned-words.db"));
    PredictorOptions options = builtModule();
    options.learning = true;
    options.learnedWordsPath = path;
    {
        const PredictorLoad load = loadWordPredictor(options);
        ASSERT_TRUE(load.predictor) << load.reason.toStdString();
        // The context grows as it would for a person typing, and each text ends in a space, so its
        // last word is finished.
        for (const char* text : {"zorblax ", "zorblax zorblax ", "zorblax zorblax zorblax "}) {
            load.predictor->predict(text, kSuggestionCount);
        }
        const auto words = load.predictor->predict("zorb", kSuggestionCount);
        EXPECT_NE(std::ranges::find(words, "zorblax"), words.end()) << "a word typed repeatedly is learned";
    }
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_GT(QFileInfo(path).size(), 0);

    EXPECT_TRUE(forgetLearnedWords(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LearnedWords, PathFollowsXdgDataHome) {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(learnedWordsPath(), QStringLiteral("/somewhere/data/Quorvane/learned-words.db"));
    // A null value means the variable was not set at all. Putting it back with qputenv would leave
    // it set but empty, which is a different environment for later tests.
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

}  // namespace
}  // namespace quorvane
