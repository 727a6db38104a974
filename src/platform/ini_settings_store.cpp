// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_settings_store.h"
#include "common/ascii.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace quorvane {
namespace {

// Far beyond anything this program writes (a whole layout is about 2 KB). A
// bigger file is not ours, and parsing it on every read would stall start-up.
constexpr qint64 kLargestStoreFile = 256 * 1024;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Case-folded application, section and key.
using Address = std::tuple<std::string, std::string, std::string>;
using StoreValues = std::map<Address, std::string>;

// Letter case folded byte by byte (A-Z only): lossless for any bytes, where a
// Unicode fold would drop a leading byte-order mark and merge invalid UTF-8.
std::string foldedName(std::string_view name) { return asciiLower(name); }

Address addressOf(std::string_view application, std::string_view section, std::string_view key) {
    return {foldedName(application), foldedName(section), foldedName(key)};
}

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Two hex digits at text[at], text[at + 1].
std::optional<char> hexByte(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return std::nullopt;
    const auto high = hexValue(text[at]);
    const auto low = hexValue(text[at + 1]);
    if (!high || !low) return std::nullopt;
    return static_cast<char>(*high * 16 + *low);
}

void appendHex(std::string& out, char prefix, unsigned char byte) {
    out += prefix;
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// Names never contain the characters that give a line its meaning ("[", "]",
// "/", "=", ";", "#", spaces), whatever the caller passes.
bool isPlainNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

std::string encodedName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlainNameByte(byte)) {
            out += c;
        } else {
            appendHex(out, '%', byte);
        }
    }
    return out;
}

std::optional<std::string> decodedName(std::string_view text) {
    std::string raw;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            raw += text[i];
            continue;
        }
        const auto byte = hexByte(text, i + 1);
        if (!byte) return std::nullopt;
        raw += *byte;
        i += 2;
    }
    // A hand-edited "[Quorvane/Keys]" still matches.
    return foldedName(raw);
}

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string escapedValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        // Editors strip spaces at line ends, and a space after "=" is easy to miss.
        const bool edgeSpace = byte == ' ' && (i == 0 || i + 1 == value.size());
        if (byte == '\\') {
            out += "\\\\";
        } else if (isControlByte(byte) || edgeSpace) {
            out += '\\';
            appendHex(out, 'x', byte);
        } else {
            out += value[i];
        }
    }
    return out;
}

std::optional<std::string> unescapedValue(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            value += '\\';
            i += 1;
        } else if (i + 1 < text.size() && text[i + 1] == 'x') {
            const auto byte = hexByte(text, i + 2);
            if (!byte) return std::nullopt;
            value += *byte;
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Control characters other than tab and line ends never appear in a file this
// store wrote; they mark binary garbage.
bool looksBinary(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    }
    return false;
}

// nullopt when the text is not a store file this program can trust.
std::optional<StoreValues> parsedStore(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    if (looksBinary(text)) return std::nullopt;

    StoreValues values;
    std::optional<std::pair<std::string, std::string>> section;
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == ';' || content.front() == '#') continue;

        if (content.front() == '[') {
            if (!content.ends_with(']')) return std::nullopt;
            const std::string_view names = content.substr(1, content.size() - 2);
            const auto slash = names.find('/');
            if (slash == std::string_view::npos || names.find('/', slash + 1) != std::string_view::npos) {
                return std::nullopt;
            }
            auto application = decodedName(names.substr(0, slash));
            auto sectionName = decodedName(names.substr(slash + 1));
            if (!application || !sectionName) return std::nullopt;
            section.emplace(std::move(*application), std::move(*sectionName));
            continue;
        }

        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !section) return std::nullopt;
        auto key = decodedName(trimmed(line.substr(0, equals)));
        auto value = unescapedValue(line.substr(equals + 1));
        if (!key || !value) return std::nullopt;
        values.insert_or_assign(Address{section->first, section->second, std::move(*key)}, std::move(*value));
    }
    return values;
}

std::string serializedStore(const StoreValues& values) {
    // The map is ordered by application, then section: each section's keys are adjacent.
    std::string text;
    const Address* previous = nullptr;
    for (const auto& [address, value] : values) {
        const auto& [application, section, key] = address;
        const bool sameSection = previous && std::get<0>(*previous) == application && std::get<1>(*previous) == section;
        if (!sameSection) {
            if (previous) text += '\n';
            text += '[' + encodedName(application) + '/' + encodedName(section) + "]\n";
        }
        previous = &address;
        text += encodedName(key) + '=' + escapedValue(value) + '\n';
    }
    return text;
}

enum class FileState {
    Missing,   // first start: nothing stored yet
    Readable,  // parsed; values hold its content
    Damaged,   // there, but unreadable or not a store file: kept, never overwritten
    Blocked,   // a directory or device where the file belongs: left alone
};

struct StoreFile {
    FileState state;
    StoreValues values;
};

StoreFile readStoreFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {FileState::Missing, {}};
    // Opening a FIFO would block and a directory cannot be replaced by a file.
    if (!info.isFile()) return {FileState::Blocked, {}};
    if (info.size() > kLargestStoreFile) return {FileState::Damaged, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileState::Damaged, {}};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > kLargestStoreFile) return {FileState::Damaged, {}};
    auto values = parsedStore(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!values) return {FileState::Damaged, {}};
    return {FileState::Readable, std::move(*values)};
}

// Renames a damaged file out of the way so a fresh one can take its name and
// whatever it held can still be recovered by hand.
bool setAside(const QString& path) {
    const QString stem =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    constexpr int kNameAttempts = 100;
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const QString target = attempt == 1 ? stem : stem + u'-' + QString::number(attempt);
        if (QFileInfo::exists(target)) continue;
        return QFile::rename(path, target);
    }
    return false;
}

// Makes the rename that replaced the file durable, not just the file's bytes.
void syncDirectory(const QString& directory) {
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeStoreFile(const QString& path, const std::string& text) {
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory)) return false;
    // QSaveFile writes beside the target, flushes it to disk and renames it
    // over the old file: a crash leaves the old file or the new, never half.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    syncDirectory(directory);
    return true;
}

}  // namespace

IniSettingsStore::IniSettingsStore(QString filePath) : filePath_(std::move(filePath)) {}

std::string IniSettingsStore::read(std::string_view application, std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    if (filePath_.isEmpty()) return std::string(defaultValue);
    const StoreFile file = readStoreFile(filePath_);
    if (file.state != FileState::Readable) return std::string(defaultValue);
    const auto found = file.values.find(addressOf(application, section, key));
    return found != file.values.end() ? found->second : std::string(defaultValue);
}

void IniSettingsStore::write(std::string_view application, std::string_view section, std::string_view key,
                             std::string_view value) {
    if (filePath_.isEmpty()) return;
    StoreFile file = readStoreFile(filePath_);
    switch (file.state) {
    case FileState::Missing: break;
    case FileState::Readable:
        // The user made it read-only: respect that rather than replace it.
        if (!QFileInfo(filePath_).isWritable()) return;
        break;
    case FileState::Damaged:
        if (!setAside(filePath_)) return;
        file.values.clear();
        break;
    case FileState::Blocked: return;
    }

    const Address address = addressOf(application, section, key);
    const auto stored = file.values.find(address);
    if (stored != file.values.end() && stored->second == value) return;  // already on disk
    file.values.insert_or_assign(address, std::string(value));
    writeStoreFile(filePath_, serializedStore(file.values));
}

QString defaultSettingsPath() {
    const QString configDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a home there is nowhere sensible to keep settings; an empty path
    // makes the store serve defaults and write nothing.
    if (configDirectory.isEmpty()) return {};
    return configDirectory + QStringLiteral("/Quorvane/Quorvane.ini");
}

}  // namespace quorvane
