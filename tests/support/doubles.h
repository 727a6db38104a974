// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the outside world, recording what the keyboard window asks of it.
#include <QRegion>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keyboard_window.h"
#include "keyboard/key_pad.h"
#include "layout/layout_panel.h"
#include "layout/sizing_panel.h"
#include "window/always_on_top.h"
#include "window/commands_panel.h"
#include "window/keys_only_mode.h"
#include "platform/activation.h"
#include "platform/desktop.h"
#include "platform/key_sender.h"
#include "platform/keyboard_layout.h"
#include "platform/message_box.h"
#include "platform/notification_icon.h"
#include "platform/window_system.h"
#include "memory_settings_store.h"

namespace quorvane::testing {

// Outside input as the tests set it.
class FakeOutsideInput final : public OutsideInputWatch {
public:
    void setOwnWindow(std::uint32_t window) override { ownWindow = window; }
    OutsideInputCounts counts() const override { return now; }
    OutsideInputCounts now;
    std::uint32_t ownWindow = 0;
};

class RecordingSender final : public KeySender {
public:
    void sendKeys(std::string_view text, bool wait) override {
        sent.emplace_back(text);
        waited = waited && wait;
        if (deliver) deliver(text);
    }
    void sendClick(std::string_view text) override {
        sendKeys(text, true);
        ++pressClicks;
    }
    void expectClick(std::string_view text, const ClickPress& press) override {
        expected.emplace_back(text);
        lastPress = press;
    }
    void callOffEarlyClick() override { ++calledOff; }
    bool clickWentOutEarly() override { return clickSentEarly; }
    void forgetExpectedClick() override { ++forgotten; }
    OutsideInputWatch* outsideInput() override { return watchesInput ? &input : nullptr; }
    std::vector<std::string> sent;
    // Where a test lets the keys arrive (its own windows), besides the record.
    std::function<void(std::string_view)> deliver;
    // What outsideInput gives: none unless a test asks for it.
    FakeOutsideInput input;
    bool watchesInput = false;
    bool waited = true;
    // Of the texts sent, how many completed a press of the pointer.
    int pressClicks = 0;
    // What presses announced their clicks would send, and how often that was called off.
    std::vector<std::string> expected;
    ClickPress lastPress;
    int calledOff = 0;
    int forgotten = 0;
    // What clickWentOutEarly answers.
    bool clickSentEarly = false;
};

// A keyboard layout from a table: XKB key name to symbols, one table per
// group; switching the group calls the change handler as the server would.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    using Table = std::vector<std::pair<std::string, KeySymbols>>;
    explicit FakeKeyboardLayout(std::vector<Table> groups) : groups_(std::move(groups)) {}

    KeySymbols symbolsOf(const PhysicalKeyName& key) override {
        if (groups_.empty()) return {};
        for (const auto& [name, symbols] : groups_[group_ % groups_.size()])
            if (name == textOf(key)) return symbols;
        return {};
    }
    void setChangeHandler(std::function<void()> handler) override { changed_ = std::move(handler); }
    void switchGroup(std::size_t group) {
        group_ = group;
        if (changed_) changed_();
    }

private:
    std::vector<Table> groups_;
    std::size_t group_ = 0;
    std::function<void()> changed_;
};

class RecordingActivation final : public Activation {
public:
    void takeFocus(QWidget*) override { ++taken; }
    void handBack(QWidget*) override { ++handedBack; }
    bool mayHandBack() const override { return handBackPending; }
    int taken = 0;
    int handedBack = 0;
    bool handBackPending = false;
};

class RecordingMessages final : public MessageBoxes {
public:
    void showMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

class RecordingWindowSystem final : public WindowSystem {
public:
    void setShape(QWidget*, const QRegion& region) override {
        shape = region;
        shaped = true;
    }
    void clearShape(QWidget*) override { shaped = false; }
    void setAboveOthers(QWidget*, bool value) override { above.push_back(value); }
    void setBorder(QWidget*, bool value) override { border.push_back(value); }
    QRegion shape;
    bool shaped = false;
    std::vector<bool> above;
    std::vector<bool> border;
};

class FakeNotificationIcon final : public NotificationIcon {
public:
    bool available() const override { return hasArea; }
    void add() override {
        isShown = true;
        ++adds;
    }
    void remove() override {
        isShown = false;
        ++removes;
    }
    bool shown() const override { return isShown; }
    bool hasArea = true;
    bool isShown = false;
    int adds = 0;
    int removes = 0;
};

class FakeDesktop final : public Desktop {
public:
    void openUrl(const QString& address) override { opened << address; }
    std::optional<QString> environment(const QString& name) const override {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    bool copyFile(const QString& from, const QString& to) override {
        copies.push_back({from, to});
        return true;
    }
    bool fileExists(const QString& path) const override { return existing.contains(path); }
    bool writeFile(const QString& path, const QByteArray& contents) override {
        if (!writable) return false;
        written[path] = contents;
        return true;
    }
    QString executablePath() const override { return program; }
    QStringList opened;
    std::map<QString, QByteArray> written;
    bool writable = true;
    QString program = QStringLiteral("/home/ada/src/quorvane/build/src/quorvane");
    std::map<QString, QString> variables;
    QStringList existing;
    std::vector<std::pair<QString, QString>> copies;
};

// One keyboard window with every service recorded, the question already answered.
struct Rig {
    explicit Rig(bool answered = true) {
        if (answered) settings.write("Quorvane", "StartUpQ", "qStrup", "1");
    }
    KeyboardWindowServices services() {
        return {&settings, &sender, &activation, &messages, &windowSystem, &icon, &desktop, keyboardLayout};
    }
    std::unique_ptr<KeyboardWindow> loaded() {
        auto form = std::make_unique<KeyboardWindow>(services());
        form->load();
        return form;
    }
    MemorySettingsStore settings;
    RecordingSender sender;
    RecordingActivation activation;
    RecordingMessages messages;
    RecordingWindowSystem windowSystem;
    FakeNotificationIcon icon;
    FakeDesktop desktop;
    // None unless a test gives one: the keys then keep the key table's captions.
    std::shared_ptr<KeyboardLayout> keyboardLayout;
};

}  // namespace quorvane::testing
