// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged word model must not end the program: presage asserts on counts
// that contradict each other, so the module checks the file first and falls
// back to presage's own data. Also: the model's index for speed changes no
// suggestion.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "suggestions/completion.h"
#include "suggestions/engine/predictor_loader.h"

namespace quorvane {
namespace {

// Runs SQL on a database file (created if new); false with the message on failure.
bool runSql(const QString& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    char* message = nullptr;
    const bool ran = opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ran) ADD_FAILURE() << (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return ran;
}

// presage's tables, as small as a case needs.
const std::string kTables =
    "CREATE TABLE _1_gram (word TEXT, count INTEGER, UNIQUE(word));"
    "CREATE TABLE _2_gram (word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_1, word));"
    "CREATE TABLE _3_gram (word_2 TEXT, word_1 TEXT, word TEXT, count INTEGER, UNIQUE(word_2, word_1, word));";

// Consistent while pairCount <= theCount and tripleCount <= 9 ("a the").
std::string model(int theCount, int pairCount, int tripleCount) {
    return kTables + "INSERT INTO _1_gram VALUES ('the', " + std::to_string(theCount) +
           "), ('quorvanic', 4), ('a', 9);" + "INSERT INTO _2_gram VALUES ('the', 'quorvanic', " +
           std::to_string(pairCount) + "), ('a', 'the', 9);" + "INSERT INTO _3_gram VALUES ('a', 'the', 'quorvanic', " +
           std::to_string(tripleCount) + ");";
}

enum class Fixture { Sql, TruncatedCopy, Bytes, Missing };

struct ModelCase {
    const char* name;
    Fixture fixture;
    std::string content;         // SQL, or the bytes of the file
    const char* noticeMentions;  // nullptr: the file is used as it is
};

const QString kPresageData = QString::fromLatin1(kEnglishDatabasePath);

PredictorOptions withModel(const QString& path, const QString& fallback) {
    PredictorOptions options;
    options.modulePath = QStringLiteral(QUORVANE_PRESAGE_MODULE);
    options.databasePath = path;
    options.fallbackDatabasePath = fallback;
    return options;
}

bool offers(WordPredictor& predictor, const char* context, const char* word) {
    const std::vector<std::string> words = predictor.predict(context, kSuggestionCount);
    return std::ranges::find(words, word) != words.end();
}

TEST(WordModelCheck, DamagedModelsFallBackToPresagesDataInsteadOfEndingTheProgram) {
    QTemporaryDir dir;
    const ModelCase cases[] = {
        {"consistent", Fixture::Sql, model(9, 3, 2), nullptr},
        {"2-gram above its 1-gram", Fixture::Sql, model(2, 7, 1), "2-gram is counted more often"},
        {"3-gram above its 2-gram", Fixture::Sql, model(9, 3, 12), "3-gram is counted more often"},
        {"2-gram whose word has no 1-gram", Fixture::Sql,
         kTables + "INSERT INTO _2_gram VALUES ('the', 'quorvanic', 1);", "2-gram is counted more often"},
        {"no tables", Fixture::Sql, "CREATE TABLE other (x);", "no such table"},
        {"truncated", Fixture::TruncatedCopy, {}, "failed its check"},
        {"not a database", Fixture::Bytes, std::string(4096, 'x'), "failed its check"},
        {"empty", Fixture::Bytes, {}, "failed its check"},
        {"missing", Fixture::Missing, {}, "cannot be read"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".db"));
        switch (c.fixture) {
        case Fixture::Sql: ASSERT_TRUE(runSql(path, c.content)); break;
        case Fixture::TruncatedCopy: {
            // Half of presage's own file: the header promises pages that are gone.
            QFile source(kPresageData);
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(source.read(source.size() / 2));
            break;
        }
        case Fixture::Bytes: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content.data(), static_cast<qint64>(c.content.size()));
            break;
        }
        case Fixture::Missing: break;
        }

        const PredictorLoad load = loadWordPredictor(withModel(path, kPresageData));
        ASSERT_TRUE(load.predictor) << load.reason.toStdString();
        if (c.noticeMentions == nullptr) {
            EXPECT_TRUE(load.notice.isEmpty()) << load.notice.toStdString();
            EXPECT_TRUE(offers(*load.predictor, "the quo", "quorvanic")) << "the model itself is used";
        } else {
            EXPECT_TRUE(load.notice.contains(QLatin1String(c.noticeMentions))) << load.notice.toStdString();
            EXPECT_TRUE(load.notice.contains(QLatin1String("presage's own English data"))) << load.notice.toStdString();
            EXPECT_TRUE(offers(*load.predictor, "I would like to th", "think")) << "presage's data is used";
            EXPECT_FALSE(offers(*load.predictor, "the quo", "quorvanic"));
        }
    }
}

TEST(WordModelCheck, WithoutAUsableFallbackSuggestionsAreOffAndSayWhy) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    ASSERT_TRUE(runSql(damaged, model(2, 7, 1)));
    for (const QString& fallback : {QString(), damaged, dir.filePath(QStringLiteral("missing.db"))}) {
        SCOPED_TRACE(fallback.toStdString());
        const PredictorLoad load = loadWordPredictor(withModel(damaged, fallback));
        EXPECT_FALSE(load.predictor);
        EXPECT_TRUE(load.reason.contains(QLatin1String("2-gram is counted more often"))) << load.reason.toStdString();
    }
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WordModelCheck, WordsPresageLearnedPassTheCheckAndDamagedOnesAreLeftAlone) {
    QTemporaryDir dir;
    const QString learned = dir.filePath(QStringLiteral("learned-words.db"));
    PredictorOptions options = withModel(QStringLiteral(QUORVANE_WORD_MODEL), kPresageData);
    options.learning = true;
    options.learnedWordsPath = learned;
    {
        // Typed as the strip sees it: the context grows a letter at a time.
        const std::string text = "The zorblax sat by the zorblax. A zorblax, the zorblax, and the cat sat too. ";
        const PredictorLoad load = loadWordPredictor(options);
        ASSERT_TRUE(load.predictor) << load.reason.toStdString();
        for (std::size_t typed = 1; typed <= text.size(); ++typed) load.predictor->predict(text.substr(0, typed), 5);
    }
    // What presage wrote itself is never taken for damage: learning goes on.
    const PredictorLoad again = loadWordPredictor(options);
    ASSERT_TRUE(again.predictor) << again.reason.toStdString();
    EXPECT_TRUE(again.notice.isEmpty()) << again.notice.toStdString();
    EXPECT_TRUE(offers(*again.predictor, "the zorb", "zorblax"));

    ASSERT_TRUE(QFile::remove(learned));
    ASSERT_TRUE(runSql(learned, model(2, 7, 1)));
    const QByteArray damaged = contentsOf(learned);
    {
        const PredictorLoad load = loadWordPredictor(options);
        ASSERT_TRUE(load.predictor) << load.reason.toStdString();
        EXPECT_TRUE(load.notice.contains(QLatin1String("Learned words are left as they are")))
            << load.notice.toStdString();
        // Suggestions go on from the model; nothing is learned into the damaged file.
        EXPECT_TRUE(offers(*load.predictor, "I would like to th", "think"));
        for (const char* typed : {"glimbox ", "glimbox glimbox ", "the quo"}) load.predictor->predict(typed, 5);
    }
    EXPECT_EQ(contentsOf(learned), damaged);
}

TEST(WordModelCheck, TheBuiltModelAndPresagesDataPassTheCheck) {
    for (const QString& path : {QStringLiteral(QUORVANE_WORD_MODEL), kPresageData}) {
        SCOPED_TRACE(path.toStdString());
        const PredictorLoad load = loadWordPredictor(withModel(path, {}));
        EXPECT_TRUE(load.predictor) << load.reason.toStdString();
        EXPECT_TRUE(load.notice.isEmpty()) << load.notice.toStdString();
    }
}

// The model carries an index on the 1-gram counts so presage's question at
// every word start reads a few rows instead of sorting the table. Typing a
// text letter by letter, the strip must be the same as without it.
TEST(WordModelCheck, CountIndexChangesNoSuggestion) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_WORD_MODEL), plain));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_WORD_MODEL ".words"), plain + QStringLiteral(".words")));
    ASSERT_TRUE(runSql(plain, "DROP INDEX _1_gram_by_count; VACUUM;"));
    const PredictorLoad indexed = loadWordPredictor(withModel(QStringLiteral(QUORVANE_WORD_MODEL), {}));
    const PredictorLoad unindexed = loadWordPredictor(withModel(plain, {}));
    ASSERT_TRUE(indexed.predictor && unindexed.predictor) << unindexed.reason.toStdString();
    // Word starts after rare words are where presage falls back to the
    // 1-gram table and the index is read.
    const std::string text =
        "Quartz glimmered under the zeppelin while an ombudsman, wary of kelp, "
        "tabulated yaks and marmalade beside the fjord. Then everybody went home.";
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string context = text.substr(0, length);
        ASSERT_EQ(indexed.predictor->predict(context, kSuggestionCount),
                  unindexed.predictor->predict(context, kSuggestionCount))
            << "after \"" << context << "\"";
    }
}

}  // namespace
}  // namespace quorvane
