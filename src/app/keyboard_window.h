// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard window: assembles the key pad, the three panels, "KeysOnly"
// and "Always on Top" under a menu bar, and carries out what concerns the
// whole window: minimising, the notification icon, the panels' menu items,
// the start steps and closing.
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "layout/layout_elements.h"
#include "platform/placed_widget.h"

class QAction;
class QMenu;

namespace quorvane {

class AccessController;
class AccessibilityFocusWatcher;
class Activation;
class AlwaysOnTopBox;
class CommandsPanel;
class Desktop;
class DockStrut;
class DockController;
class DragController;
class KeyPad;
class KeyboardLayout;
class LayoutFollower;
class LookOptions;
class PreferencesWindow;
class KeySender;
class KeysOnlyMode;
class LayoutPanel;
class LayoutStore;
class MessageBoxes;
class NotificationIcon;
class ScanController;
class SenderChoice;
class ArrangementOption;
class SettingsStore;
class SizingPanel;
class StartupQuestion;
class TextFieldFollower;
class WindowSystem;
class WordSuggestions;

// What the keyboard window talks to outside itself. Null members do nothing,
// which is what the widget tests rely on for the parts they do not watch.
struct KeyboardWindowServices {
    SettingsStore* settings = nullptr;
    KeySender* sender = nullptr;
    Activation* activation = nullptr;
    MessageBoxes* messages = nullptr;
    WindowSystem* windowSystem = nullptr;
    NotificationIcon* notificationIcon = nullptr;
    Desktop* desktop = nullptr;
    // The X server's keyboard layout, for keys that follow it; none leaves the key table's.
    std::shared_ptr<KeyboardLayout> keyboardLayout;
    // The accessibility bus's focus changes, for Show for Text Fields and password fields.
    AccessibilityFocusWatcher* focusWatcher = nullptr;
    // Under a Wayland compositor the window places itself, out of the window
    // manager's hands, so that no click on it takes the focus; it is moved by
    // its menu bar then.
    bool placesItself = false;
    // Reserves a docked keyboard's strip where X11 struts do not; none uses them.
    DockStrut* edgeReservation = nullptr;
    // The way keys go out, for the Information box; empty leaves it out.
    QString typingRoute = {};
};

class KeyboardWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KeyboardWindow(KeyboardWindowServices services, QWidget* parent = nullptr);
    ~KeyboardWindow() override;

    // The start steps; shows the window unless the run-at-log-on question is open.
    void load();
    // Says in the menu bar why keys do not reach every program (no route to
    // native Wayland programs, a lost connection); an empty text takes it away.
    void showTypingProblem(const QString& problem);

    KeyPad& keyPad() { return *keyPad_; }
    SizingPanel& sizingPanel() { return *sizingPanel_; }
    LayoutPanel& layoutPanel() { return *layoutPanel_; }
    CommandsPanel& commandsPanel() { return *commandsPanel_; }
    KeysOnlyMode& keysOnlyMode() { return *keysOnlyMode_; }
    AlwaysOnTopBox& alwaysOnTop() { return *alwaysOnTop_; }
    WordSuggestions& wordSuggestions() { return *wordSuggestions_; }
    AccessController& access() { return *access_; }
    LayoutFollower& layoutFollower() { return *layoutFollower_; }
    SenderChoice& senderChoice() { return *senderChoice_; }
    ArrangementOption& arrangementOption() { return *arrangementOption_; }
    LayoutStore& layoutStore() { return *layoutStore_; }
    LookOptions& look() { return *look_; }
    ScanController& scanController() { return *scanController_; }
    DockController& dock() { return *dock_; }
    TextFieldFollower& textFieldFollower() { return *textFieldFollower_; }
    QAction* showInfoMenuItem() const { return showInfoMenuItem_; }
    QAction* showConfigurationMenuItem() const { return showConfigurationMenuItem_; }
    QAction* showMoveableMenuItem() const { return showMoveableMenuItem_; }
    QAction* setDefaultsMenuItem() const { return setDefaultsMenuItem_; }
    QAction* exitMenuItem() const { return exitMenuItem_; }
    QMenu* optionsMenu() const { return optionsMenu_; }
    QAction* preferencesMenuItem() const { return preferencesMenuItem_; }
    // The Preferences window, once it has been opened.
    PreferencesWindow* preferencesWindow() const;
    QWidget* clientArea() const { return client_; }
    TwipsPerPixel twipsPerPixel() const { return tpp_; }
    // The run-at-log-on question, once it has been asked.
    StartupQuestion* questionWindow() const { return question_.get(); }

    // Gives the window an outer size in screen twips, frame included.
    void setOuterSize(float widthTwips, float heightTwips);

public slots:
    // Into the notification area, or minimised where the desktop has none.
    void minimize();
    void exitProgram();
    // Options → Preferences…: opens the window, or brings it forward.
    void openPreferences();
    // A press on the notification icon brings the window back.
    void onNotificationIconPressed(bool rightButton);
    // Back from hidden, minimised or the notification area, without the focus.
    void restoreWithoutFocus();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildParts();
    // The window's size as designed at the current scale: the keys' area, the
    // suggestion strip when on, and the menu bar.
    QSize designedSize() const;
    void applyZoom(int percent);
    // Every part re-derives its pixels from its twips at `tpp`.
    void applyScale(TwipsPerPixel tpp);
    void buildDock();
    // The Options menu as users see it, once every part has made its items.
    void arrangeOptionsMenu();
    // Moves the keys' area (and the strip above it) `inset` pixels in from the window's left edge.
    void setKeysInset(int inset);
    int keysInset() const;
    bool askAboutRunAtLogOnIfNeeded();
    StartupQuestion& question();
    void togglePanel(QAction* item, PlacedWidget& panel);
    void syncPanelMenuItems();
    void showMessage(const QString& text);
    void unload();

    KeyboardWindowServices services_;
    std::unique_ptr<MessageBoxes> ownMessages_;
    TwipsPerPixel tpp_;
    QWidget* client_ = nullptr;
    LayoutElements elements_;

    KeyPad* keyPad_ = nullptr;
    KeysOnlyMode* keysOnlyMode_ = nullptr;
    AlwaysOnTopBox* alwaysOnTop_ = nullptr;
    CommandsPanel* commandsPanel_ = nullptr;
    SizingPanel* sizingPanel_ = nullptr;
    DragController* drags_ = nullptr;
    LayoutStore* layoutStore_ = nullptr;
    LayoutPanel* layoutPanel_ = nullptr;
    WordSuggestions* wordSuggestions_ = nullptr;
    AccessController* access_ = nullptr;
    LayoutFollower* layoutFollower_ = nullptr;
    SenderChoice* senderChoice_ = nullptr;
    ArrangementOption* arrangementOption_ = nullptr;
    LookOptions* look_ = nullptr;
    ScanController* scanController_ = nullptr;
    DockController* dock_ = nullptr;
    // The zoom the fonts inside the window show now, in percent.
    int fontPercent_ = 100;
    TextFieldFollower* textFieldFollower_ = nullptr;

    QAction* showInfoMenuItem_ = nullptr;
    QAction* showConfigurationMenuItem_ = nullptr;
    QAction* showMoveableMenuItem_ = nullptr;
    QAction* setDefaultsMenuItem_ = nullptr;
    QAction* exitMenuItem_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* preferencesMenuItem_ = nullptr;
    QPointer<PreferencesWindow> preferences_;

    std::unique_ptr<StartupQuestion> question_;
    bool unloading_ = false;
};

}  // namespace quorvane
