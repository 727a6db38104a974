// SPDX-License-Identifier: GPL-3.0-or-later
// The presage-backed predictor, built as a module of its own so presage and
// its data are loaded only while word suggestions are on.
#include <presage.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "suggestions/presage/word_model_check.h"
#include "suggestions/word_breaks.h"
#include "suggestions/word_predictor.h"

namespace quorvane {
namespace {

struct ConfigEntry {
    std::string name;  // presage's dotted variable name below "Presage."
    std::string value;
};

// Our whole configuration: presage never falls back to /etc/presage.xml or a
// profile under ~/.presage, and learns only into the file we name.
std::vector<ConfigEntry> configuration(const PresageSettings& settings) {
    const bool learning = settings.userModelPath != nullptr;
    std::vector<ConfigEntry> entries{
        {"PredictorRegistry.LOGGER", "ERROR"},
        {"PredictorRegistry.PREDICTORS",
         learning ? "DefaultSmoothedNgramPredictor UserSmoothedNgramPredictor DefaultRecencyPredictor"
                  : "DefaultSmoothedNgramPredictor DefaultRecencyPredictor"},
        {"ContextTracker.LOGGER", "ERROR"},
        {"ContextTracker.SLIDING_WINDOW_SIZE", "80"},
        {"ContextTracker.LOWERCASE_MODE", "yes"},
        {"ContextTracker.ONLINE_LEARNING", learning ? "yes" : "no"},
        {"Selector.LOGGER", "ERROR"},
        {"Selector.SUGGESTIONS", "5"},
        {"Selector.REPEAT_SUGGESTIONS", "no"},
        // Leaves room for longer words; measured better with bench/ksr.sh.
        {"Selector.GREEDY_SUGGESTION_THRESHOLD", "1"},
        {"PredictorActivator.LOGGER", "ERROR"},
        {"PredictorActivator.PREDICT_TIME", "1000"},
        // Presage scores every candidate with five look-ups; 20 instead of its
        // default 60 saves nearly half of each prediction and changed a handful
        // of clicks in 50,000 (bench/results/2026-12-16-prediction-time.md).
        {"PredictorActivator.MAX_PARTIAL_PREDICTION_SIZE", "20"},
        {"PredictorActivator.COMBINATION_POLICY", "Meritocracy"},
        {"ProfileManager.LOGGER", "ERROR"},
        {"ProfileManager.AUTOPERSIST", "false"},
        {"Predictors.DefaultSmoothedNgramPredictor.PREDICTOR", "SmoothedNgramPredictor"},
        {"Predictors.DefaultSmoothedNgramPredictor.LOGGER", "ERROR"},
        {"Predictors.DefaultSmoothedNgramPredictor.DBFILENAME", settings.databasePath},
        {"Predictors.DefaultSmoothedNgramPredictor.DELTAS", "0.01 0.1 0.89"},
        {"Predictors.DefaultSmoothedNgramPredictor.LEARN", "false"},
        {"Predictors.DefaultSmoothedNgramPredictor.DatabaseConnector.LOGGER", "ERROR"},
        // Names and other words the data lacks come back from what was just typed.
        {"Predictors.DefaultRecencyPredictor.PREDICTOR", "RecencyPredictor"},
        {"Predictors.DefaultRecencyPredictor.LOGGER", "ERROR"},
        {"Predictors.DefaultRecencyPredictor.LAMBDA", "1"},
        {"Predictors.DefaultRecencyPredictor.N_0", "1"},
        {"Predictors.DefaultRecencyPredictor.CUTOFF_THRESHOLD", "20"},
    };
    if (learning) {
        entries.insert(entries.end(), {
                                          {"Predictors.UserSmoothedNgramPredictor.PREDICTOR", "SmoothedNgramPredictor"},
                                          {"Predictors.UserSmoothedNgramPredictor.LOGGER", "ERROR"},
                                          {"Predictors.UserSmoothedNgramPredictor.DBFILENAME", settings.userModelPath},
                                          {"Predictors.UserSmoothedNgramPredictor.DELTAS", "0.01 0.1 0.89"},
                                          {"Predictors.UserSmoothedNgramPredictor.LEARN", "true"},
                                          {"Predictors.UserSmoothedNgramPredictor.DatabaseConnector.LOGGER", "ERROR"},
                                      });
    }
    return entries;
}

std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::vector<std::string> split(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = name.find('.', start)) != std::string::npos; start = dot + 1) {
        parts.push_back(name.substr(start, dot - start));
    }
    parts.push_back(name.substr(start));
    return parts;
}

// Presage reads its configuration as nested elements, one per name part.
// Entries of one group follow each other in the table.
std::string configurationXml(const std::vector<ConfigEntry>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Presage>\n";
    std::vector<std::string> open;
    for (const ConfigEntry& entry : entries) {
        std::vector<std::string> parts = split(entry.name);
        const std::string leaf = parts.back();
        parts.pop_back();
        std::size_t shared = 0;
        while (shared < open.size() && shared < parts.size() && open[shared] == parts[shared]) ++shared;
        while (open.size() > shared) {
            xml += "</" + open.back() + ">\n";
            open.pop_back();
        }
        for (std::size_t i = shared; i < parts.size(); ++i) {
            xml += "<" + parts[i] + ">\n";
            open.push_back(parts[i]);
        }
        xml += "<" + leaf + ">" + xmlEscaped(entry.value) + "</" + leaf + ">\n";
    }
    while (!open.empty()) {
        xml += "</" + open.back() + ">\n";
        open.pop_back();
    }
    return xml + "</Presage>\n";
}

// Presage takes its configuration only as a file; this one lives until the
// engine has read it.
class TemporaryConfigFile {
public:
    explicit TemporaryConfigFile(const std::string& xml) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-presage-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        path_ = pattern;
        const bool written = write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
        close(fd);
        if (!written) path_.clear();
    }
    ~TemporaryConfigFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    TemporaryConfigFile(const TemporaryConfigFile&) = delete;
    TemporaryConfigFile& operator=(const TemporaryConfigFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class ContextCallback final : public PresageCallback {
public:
    std::string get_past_stream() const override { return past_; }
    std::string get_future_stream() const override { return {}; }
    void setPast(std::string_view past) { past_.assign(past); }

private:
    std::string past_;
};

// Long words presage's tables lack, one a line, sorted: kept outside presage
// because presage reads every word of its table for a short prefix, so a big
// table slows every prediction down.
class WordList {
public:
    explicit WordList(const std::string& path) {
        std::ifstream file(path);
        for (std::string word; std::getline(file, word);) {
            if (!word.empty()) words_.push_back(std::move(word));
        }
        std::ranges::sort(words_);
    }

    // Words that start with `prefix` (lower case), shortest first, none of `taken`.
    void fill(std::string_view prefix, std::size_t count, std::vector<std::string>& words) const {
        if (prefix.size() < kShortestPrefix || words.size() >= count) return;
        std::vector<std::string_view> matches;
        for (auto it = std::ranges::lower_bound(words_, prefix); it != words_.end() && it->starts_with(prefix); ++it) {
            matches.emplace_back(*it);
        }
        // Contractions and possessives after the plain words ("cab's" must not
        // push "cable" out), each kind shortest first.
        std::ranges::stable_sort(matches, {}, [](std::string_view word) {
            return std::pair(word.find('\'') != std::string_view::npos, word.size());
        });
        for (const std::string_view match : matches) {
            if (words.size() >= count) break;
            if (match.size() > prefix.size() && std::ranges::find(words, match) == words.end()) {
                words.emplace_back(match);
            }
        }
    }

private:
    static constexpr std::size_t kShortestPrefix = 2;
    std::vector<std::string> words_;
};

// The word being typed at the end of `context` (its letters, an apostrophe
// inside it included), in lower case.
std::string typedPrefix(std::string_view context) {
    std::size_t start = context.size();
    while (start > 0 && (std::isalpha(static_cast<unsigned char>(context[start - 1])) ||
                         (context[start - 1] == '\'' && !breaksWordAt(context, start - 1)))) {
        --start;
    }
    std::string prefix(context.substr(start));
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return prefix;
}

class PresagePredictor final : public WordPredictor {
public:
    PresagePredictor(const std::string& configPath, const std::string& wordListPath)
        : presage_(std::make_unique<Presage>(&callback_, configPath)), wordList_(wordListPath) {}

    std::vector<std::string> predict(std::string_view context, std::size_t count) override {
        try {
            return predictOrThrow(context, count);
        } catch (...) {
            return {};
        }
    }

    // Loading calls this once, so a damaged database shows up then.
    std::vector<std::string> predictOrThrow(std::string_view context, std::size_t count) {
        if (count != suggestions_) {
            presage_->config("Presage.Selector.SUGGESTIONS", std::to_string(count));
            suggestions_ = count;
        }
        // The model keeps "don't" as one word only in its own spelling.
        callback_.setPast(modelSpelling(context));
        std::vector<std::string> words = presage_->predict();
        for (std::string& word : words) word = typedSpelling(word);
        wordList_.fill(typedPrefix(context), count, words);
        return words;
    }

private:
    ContextCallback callback_;
    std::unique_ptr<Presage> presage_;
    WordList wordList_;
    std::size_t suggestions_ = 5;
};

void writeReason(char* reason, std::size_t size, const std::string& text) {
    if (reason == nullptr || size == 0) return;
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(reason, text.data(), length);
    reason[length] = '\0';
}

}  // namespace
}  // namespace quorvane

extern "C" __attribute__((visibility("default"))) quorvane::WordPredictor* quorvaneCreatePresagePredictor(
    const quorvane::PresageSettings* settings, char* reason, std::size_t reasonSize) {
    using namespace quorvane;
    try {
        if (settings == nullptr || settings->databasePath == nullptr) {
            writeReason(reason, reasonSize, "No word database was named.");
            return nullptr;
        }
        // Checked before presage opens it: presage ends the program on some damage.
        PresageSettings checked = *settings;
        std::string notice;
        if (const std::string problem = wordModelProblem(settings->databasePath); !problem.empty()) {
            const char* fallback = settings->fallbackDatabasePath;
            if (fallback == nullptr || std::string_view(fallback) == settings->databasePath ||
                !wordModelProblem(fallback).empty()) {
                writeReason(reason, reasonSize, problem);
                return nullptr;
            }
            notice = problem + " Suggestions come from presage's own English data instead.";
            checked.databasePath = fallback;
        }
        // Learned words are presage's own writing, but a damaged file there ends
        // the program as surely: it is then left untouched and not used.
        std::error_code sizeError;
        if (checked.userModelPath != nullptr && std::filesystem::file_size(checked.userModelPath, sizeError) > 0 &&
            !sizeError) {
            if (const std::string problem = wordModelProblem(checked.userModelPath); !problem.empty()) {
                notice += (notice.empty() ? "" : " ") + problem +
                          " Learned words are left as they are and not used, and nothing is learned, until "
                          "Forget Learned Words clears them.";
                checked.userModelPath = nullptr;
            }
        }
        const TemporaryConfigFile config(configurationXml(configuration(checked)));
        if (config.path().empty()) {
            writeReason(reason, reasonSize, "The prediction engine's settings could not be written.");
            return nullptr;
        }
        // A missing word list only means fewer long words.
        auto predictor =
            std::make_unique<PresagePredictor>(config.path(), std::string(checked.databasePath) + ".words");
        predictor->predictOrThrow("", 5);
        writeReason(reason, reasonSize, notice);
        return predictor.release();  // the loader owns it from here
    } catch (const std::exception& error) {
        writeReason(reason, reasonSize, std::string("The prediction engine failed to start: ") + error.what());
    } catch (...) {
        writeReason(reason, reasonSize, "The prediction engine failed to start.");
    }
    return nullptr;
}
