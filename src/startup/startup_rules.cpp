// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/startup_rules.h"

namespace quorvane {
namespace {

enum class StoredNumber { Zero, NonZero, NotANumber };

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Spaces, a sign, digits with an optional "." fraction. Only whether the
// value is zero matters, so the digits are inspected rather than converted
// (no overflow, no locale).
StoredNumber readStoredNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);

    bool sawDigit = false;
    bool sawPoint = false;
    bool nonZero = false;
    for (const char c : text) {
        if (isDigit(c)) {
            sawDigit = true;
            nonZero = nonZero || c != '0';
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return StoredNumber::NotANumber;
        }
    }
    if (!sawDigit) return StoredNumber::NotANumber;
    return nonZero ? StoredNumber::NonZero : StoredNumber::Zero;
}

constexpr std::string_view kEntryFileName = "quorvane.desktop";
constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// "/a/b/" and "/a/b" name the same folder; joining keeps a single slash.
std::string joinPath(std::string_view folder, std::string_view rest) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::string joined(folder);
    joined += '/';
    joined += rest;
    return joined;
}

// The XDG rule: an unset, empty or relative variable is ignored.
std::string xdgFolder(std::string_view variable, std::string_view home, std::string_view fallback) {
    return isAbsolute(variable) ? std::string(variable) : joinPath(home, fallback);
}

// What the installed menu entry says of the program, repeated in the entry written for it.
constexpr std::string_view kEntryName = "Quorvane";
constexpr std::string_view kEntryComment = "Type into any application with the mouse";
constexpr std::string_view kEntryIcon = "quorvane";

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool isEntryPath(std::string_view path) {
    if (!isAbsolute(path)) return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// The string type's own escape: a backslash is written twice.
std::string escapeString(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::optional<std::string> desktopEntryExecValue(std::string_view path) {
    if (!isEntryPath(path)) return std::nullopt;
    const bool quoted = path.find_first_of(kReservedInExec) != std::string_view::npos;
    std::string argument;
    if (quoted) argument += '"';
    for (const char c : path) {
        if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) argument += '\\';
        if (c == '%') argument += '%';
        argument += c;
    }
    if (quoted) argument += '"';
    return escapeString(argument);
}

std::optional<std::string> ownAutostartEntry(std::string_view executablePath) {
    const std::optional<std::string> exec = desktopEntryExecValue(executablePath);
    if (!exec) return std::nullopt;
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + std::string(kEntryName) + "\n";
    entry += "Comment=" + std::string(kEntryComment) + "\n";
    entry += "Exec=" + *exec + "\n";
    entry += "TryExec=" + escapeString(executablePath) + "\n";
    entry += "Icon=" + std::string(kEntryIcon) + "\n";
    entry += "Terminal=false\n";
    return entry;
}

bool shouldAskStartUpQuestion(std::string_view storedValue) {
    return readStoredNumber(storedValue) != StoredNumber::NonZero;
}

std::string xdgAutostartEntryPath(std::string_view xdgConfigHome, std::string_view home) {
    const std::string configHome = xdgFolder(xdgConfigHome, home, ".config");
    return joinPath(joinPath(configHome, "autostart"), kEntryFileName);
}

std::vector<std::string> desktopEntryCandidates(std::string_view xdgDataHome, std::string_view xdgDataDirs,
                                                std::string_view home) {
    const std::string entry = joinPath("applications", kEntryFileName);
    std::vector<std::string> candidates{joinPath(xdgFolder(xdgDataHome, home, ".local/share"), entry)};

    std::string_view dirs = xdgDataDirs.empty() ? kDefaultDataDirs : xdgDataDirs;
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (isAbsolute(dir)) candidates.push_back(joinPath(dir, entry));
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return candidates;
}

}  // namespace quorvane
