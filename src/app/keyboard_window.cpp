// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyboard_window.h"

#include <QAction>
#include <QMenu>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QGuiApplication>
#include <cmath>
#include <vector>

#include "access/access_controller.h"
#include "app/preference_table.h"
#include "access/window_resize.h"
#include "access/zoom_fonts.h"
#include "access/zoomed_twips.h"
#include "common/product_info.h"
#include "keyboard/key_pad.h"
#include "language/layout_follower.h"
#include "layout/arrangement_option.h"
#include "look/look_options.h"
#include "layout/default_layout.h"
#include "layout/drag_controller.h"
#include "layout/layout_panel.h"
#include "layout/layout_store.h"
#include "layout/sizing_panel.h"
#include "placement/dock_controller.h"
#include "preferences/preferences_window.h"
#include "platform/activation.h"
#include "platform/message_box.h"
#include "platform/notification_icon.h"
#include "platform/window_system.h"
#include "placement/text_field_follower.h"
#include "scanning/scan_controller.h"
#include "startup/run_at_logon.h"
#include "startup/startup_question.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/word_suggestions.h"
#include "window/move_handle.h"
#include "window/sender_choice.h"
#include "window/typing_notice.h"
#include "widgets/caption_widgets.h"
#include "widgets/program_icon.h"
#include "platform/qt_text.h"
#include "window/always_on_top.h"
#include "window/commands_panel.h"
#include "window/keys_only_mode.h"

namespace quorvane {
namespace {

// The client area as designed, below the menu bar.
constexpr float kClientWidth = 8760;
constexpr float kClientHeight = 4155;

std::vector<KeyPlace> builtKeyPlaces() {
    std::vector<KeyPlace> places;
    for (const DefaultKeyGeometry& row : builtKeyLayout())
        places.push_back({row.index, row.left, row.top, row.width, row.height});
    return places;
}

}  // namespace

KeyboardWindow::KeyboardWindow(KeyboardWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(services), tpp_(screenTwipsPerPixel(nullptr)) {
    setWindowTitle(toQString(product::kName) + QStringLiteral(" - ") + toQString(product::kWebAddress));
    setWindowIcon(programIcon());
    setFont(formFont());
    // Clicks on keys must never take the focus from the application being typed into.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A Wayland compositor focuses any window its X11 bridge hands it on a
    // click, whatever the window asks; a utility window placed by itself
    // (override-redirect) it never focuses.
    if (services_.placesItself)
        setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                       Qt::WindowDoesNotAcceptFocus);

    if (!services_.messages) {
        ownMessages_ = makeQtMessageBoxes(this, toQString(product::kApplicationTitle));
        services_.messages = ownMessages_.get();
    }

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    buildMenus();
    buildParts();
    if (services_.placesItself) {
        // The menu bar's free part is the title bar it lacks.
        new MoveHandle(this, menuBar(), [this](QPoint at) { return menuBar()->actionAt(at) == nullptr; });
    }

    resize(designedSize());
}

QSize KeyboardWindow::designedSize() const {
    const int strip = wordSuggestions_ ? wordSuggestions_->extraHeight() : 0;
    return {twipsToPixels(kClientWidth, tpp_.x),
            twipsToPixels(kClientHeight, tpp_.y) + strip + menuBar()->sizeHint().height()};
}

void KeyboardWindow::applyZoom(int percent) {
    fontPercent_ = percent;
    // Docked, the width of the screen sets the scale; the zoom waits for undocking.
    if (dock_ && dock_->isDocked()) {
        dock_->refit();
        return;
    }
    // Only the twips per pixel shown change; every part re-derives its pixels from its twips.
    applyScale(zoomedTwipsPerPixel(screenTwipsPerPixel(this), percent));
    // The keys-only look keeps its own height.
    const QSize size = designedSize();
    resizeOnScreen(this, QSize(size.width(), keysOnlyMode_->isActive() ? height() : size.height()));
}

void KeyboardWindow::applyScale(TwipsPerPixel tpp) {
    tpp_ = tpp;
    keyPad_->setTwipsPerPixel(tpp_);
    keysOnlyMode_->setTwipsPerPixel(tpp_);
    alwaysOnTop_->setTwipsPerPixel(tpp_);
    commandsPanel_->setTwipsPerPixel(tpp_);
    sizingPanel_->setTwipsPerPixel(tpp_);
    layoutPanel_->setTwipsPerPixel(tpp_);
    wordSuggestions_->setTwipsPerPixel(tpp_);
}

void KeyboardWindow::buildDock() {
    DockWindowHooks hooks;
    hooks.design = [this] {
        // The suggestion strip scales with the keys, so its twips count towards the height cap.
        const float strip = wordSuggestions_->isOn() ? SuggestionStrip::kHeight : 0;
        if (keysOnlyMode_->isActive()) return DockDesign{kClientWidth, kKeysOnlyWindowHeight + strip, 0};
        return DockDesign{kClientWidth, kClientHeight + strip, menuBar()->sizeHint().height()};
    };
    hooks.showDocked = [this](DockScale scale) {
        // A docked window has no frame: it lies flush with the screen's edges.
        if (services_.windowSystem) services_.windowSystem->setBorder(this, false);
        const int percent = static_cast<int>(std::lround(scale.factor * 100));
        // A new scale or inset moves the key under the pointer away from it: no dwell or repeat carries over.
        if (access_ && (percent != fontPercent_ || scale.inset != keysInset())) access_->cancel();
        zoomFonts(client_, fontPercent_, percent);
        fontPercent_ = percent;
        // Before the new scale: the keys-only outline it cuts follows the keys' area where it now starts.
        setKeysInset(scale.inset);
        const TwipsPerPixel screen = screenTwipsPerPixel(this);
        applyScale({screen.x / scale.factor, screen.y / scale.factor});
        return keysOnlyMode_->isActive() ? keysOnlyMode_->keysOnlyHeight() : designedSize().height();
    };
    hooks.showFloating = [this] {
        if (services_.windowSystem) services_.windowSystem->setBorder(this, !keysOnlyMode_->isActive());
        access_->cancel();
        zoomFonts(client_, fontPercent_, access_->zoom());
        fontPercent_ = access_->zoom();
        setKeysInset(0);
        applyScale(zoomedTwipsPerPixel(screenTwipsPerPixel(this), access_->zoom()));
    };
    hooks.floatingDesign = [this] {
        const QSize size = designedSize();
        return keysOnlyMode_->isActive() ? QSize(size.width(), keysOnlyMode_->keysOnlyHeight()) : size;
    };
    dock_ = new DockController(this, services_.settings, std::move(hooks), services_.edgeReservation);
}

KeyboardWindow::~KeyboardWindow() = default;

void KeyboardWindow::setKeysInset(int inset) {
    // A margin on the area below the menu bar moves the keys' area and the
    // suggestion strip as one, in pixels only: no twips change.
    QWidget* below = centralWidget();
    if (below->contentsMargins().left() == inset) return;
    below->setContentsMargins(inset, 0, 0, 0);
    // At once, not on the next pass of the event loop: the keys-only outline is cut from where the keys are.
    if (QLayout* layout = below->layout()) layout->activate();
}

int KeyboardWindow::keysInset() const { return centralWidget()->contentsMargins().left(); }

void KeyboardWindow::buildParts() {
    // Built in this order, so later parts lie above earlier ones.
    const std::vector<KeyPlace> places = builtKeyPlaces();
    keyPad_ = new KeyPad(client_, tpp_, places, services_.sender, services_.activation, this);
    keysOnlyMode_ = new KeysOnlyMode(client_, tpp_, this, elements_, services_.windowSystem);
    alwaysOnTop_ = new AlwaysOnTopBox(client_, tpp_, services_.windowSystem, this);
    auto showMessage = [this](const QString& text) { this->showMessage(text); };
    commandsPanel_ = new CommandsPanel(client_, tpp_, services_.desktop, showMessage, services_.typingRoute);
    sizingPanel_ = new SizingPanel(client_, tpp_, elements_, showMessage, [this] {
        if (services_.activation) services_.activation->takeFocus(this);
    });
    drags_ = new DragController(client_, tpp_);
    layoutStore_ = new LayoutStore(
        elements_, services_.settings, [this](float width, float height) { setOuterSize(width, height); }, this);
    layoutPanel_ = new LayoutPanel(client_, tpp_, *layoutStore_, *drags_);

    elements_ = {keyPad_,
                 &keysOnlyMode_->control(),
                 &alwaysOnTop_->control(),
                 &layoutPanel_->frame(),
                 &sizingPanel_->frame(),
                 &commandsPanel_->frame()};
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (PlacedWidget* key = keyPad_->control(index)) drags_->addMovable(key);
    for (std::size_t i = 0; i < kExtraKeyCount; ++i) drags_->addMovable(&keyPad_->extraControl(i));
    for (PlacedWidget* movable :
         {elements_.alwaysOnTopBox, elements_.commandsPanel, elements_.sizingPanel, elements_.layoutPanel})
        drags_->addMovable(movable);

    connect(commandsPanel_, &CommandsPanel::minimizeRequested, this, &KeyboardWindow::minimize);
    connect(commandsPanel_, &CommandsPanel::exitRequested, this, &KeyboardWindow::exitProgram);
    connect(layoutStore_, &LayoutStore::panelsChanged, this, &KeyboardWindow::syncPanelMenuItems);

    // Word suggestions: a strip above the keys' area, off unless switched on.
    wordSuggestions_ = new WordSuggestions(this, client_, tpp_, *keyPad_, *keysOnlyMode_, services_.settings,
                                           services_.sender, services_.activation);
    wordSuggestions_->makeMenuItems(optionsMenu_);
    // Docking at the screen's edge; asked before the zoom is first shown.
    buildDock();
    // Hover to type, held keys that repeat, zoom.
    access_ = new AccessController(*keyPad_, layoutPanel_->lockedOption(), this, client_, services_.settings,
                                   [this](int percent) { applyZoom(percent); });
    access_->makeMenuItems(optionsMenu_);
    dock_->makeMenuItems(optionsMenu_);
    connect(keysOnlyMode_->button(), &QPushButton::clicked, access_, &AccessController::cancel);
    access_->load();
    // Keys in the user's own language: on unless switched off.
    layoutFollower_ = new LayoutFollower(*keyPad_, services_.keyboardLayout, services_.settings, this);
    layoutFollower_->makeMenuItem(optionsMenu_);
    senderChoice_ = new SenderChoice(services_.settings, this);
    senderChoice_->makeMenu(optionsMenu_);
    // A layout's extra key appearing or going changes the arrangement and the keys-only outline.
    connect(keyPad_, &KeyPad::extraKeysChanged, this, [this] {
        layoutStore_->onKeysChanged();
        if (keysOnlyMode_->isActive()) keysOnlyMode_->cutToKeys();
    });
    layoutFollower_->load();
    arrangementOption_ = new ArrangementOption(*layoutStore_, services_.settings, this);
    arrangementOption_->makeMenu(optionsMenu_);
    arrangementOption_->load();
    // Colours and legend size, for people who need more contrast or larger type.
    look_ = new LookOptions(*keyPad_, services_.settings, this);
    look_->makeMenuItems(optionsMenu_);
    look_->load();
    // Shown for text fields, off them, and word suggestions kept out of password fields.
    textFieldFollower_ = new TextFieldFollower(
        this,
        {[this] { restoreWithoutFocus(); }, [this] { minimize(); }, [this] { return !(dock_ && dock_->isDocked()); }},
        services_.focusWatcher, services_.settings, this);
    textFieldFollower_->makeMenuItem(optionsMenu_);
    textFieldFollower_->load();
    connect(textFieldFollower_, &TextFieldFollower::privateFieldChanged, wordSuggestions_,
            &WordSuggestions::setPrivateField);
    connect(textFieldFollower_, &TextFieldFollower::textFieldFocused, wordSuggestions_, &WordSuggestions::startAfresh);
    // Switch scanning: its own menus, switches and highlight.
    scanController_ = new ScanController(this, client_, *keyPad_, *layoutPanel_, services_.settings, showMessage);
    scanController_->makeMenuItems(optionsMenu_);
    // Word suggestions are picked by hover as keys are, and scanned first, as
    // a row of their own, from when their strip is made.
    connect(wordSuggestions_, &WordSuggestions::stripMade, this, [this](SuggestionStrip& strip) {
        std::vector<FittedButton*> stripSlots;
        for (std::size_t slot = 0; slot < kSuggestionCount; ++slot) {
            access_->addHoverButton(strip.button(static_cast<int>(slot)));
            stripSlots.push_back(strip.button(static_cast<int>(slot)));
        }
        scanController_->setLeadingRow(std::move(stripSlots));
        connect(&strip, &SuggestionStrip::wordsChanged, scanController_, &ScanController::leadingRowChanged);
    });
    arrangeOptionsMenu();
}

void KeyboardWindow::arrangeOptionsMenu() {
    // Twenty items are hard to scan and narrow to hit: between the classic
    // items and Set Defaults the menu has three quick switches and
    // Preferences…. The parts' other items (the menu owns them) are never
    // shown; the Preferences window's controls drive them.
    preferencesMenuItem_ = new QAction(QStringLiteral("&Preferences…"), optionsMenu_);
    connect(preferencesMenuItem_, &QAction::triggered, this, &KeyboardWindow::openPreferences);
    QAction* const before = setDefaultsMenuItem_;
    optionsMenu_->insertSeparator(before);
    optionsMenu_->insertActions(before, {wordSuggestions_->menuItem(), access_->hoverToTypeMenuItem(),
                                         scanController_->scanningMenu()->menuAction()});
    optionsMenu_->insertSeparator(before);
    optionsMenu_->insertAction(before, preferencesMenuItem_);
    optionsMenu_->insertSeparator(before);
}

PreferencesWindow* KeyboardWindow::preferencesWindow() const { return preferences_; }

void KeyboardWindow::openPreferences() {
    // Made at first use: most sessions never open it.
    if (!preferences_) preferences_ = new PreferencesWindow(preferenceRows(*this), this);
    preferences_->showBesideKeyboard();
}

void KeyboardWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* information = file->addAction(QStringLiteral("&Information"));
    QAction* help = file->addAction(QStringLiteral("&Help"));
    exitMenuItem_ = file->addAction(QStringLiteral("E&xit"));

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    optionsMenu_ = options;
    auto checkable = [options](const char* caption) {
        QAction* item = options->addAction(QString::fromUtf8(caption));
        item->setCheckable(true);
        item->setChecked(true);
        return item;
    };
    showInfoMenuItem_ = checkable("Show Info Menu");
    showConfigurationMenuItem_ = checkable("Show Configuartion Menu");
    showMoveableMenuItem_ = checkable("&Show Moveable Menu");
    setDefaultsMenuItem_ = options->addAction(QStringLiteral("Set Defaults"));

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* information2 = helpMenu->addAction(QStringLiteral("&Information"));
    QAction* help2 = helpMenu->addAction(QStringLiteral("&Help"));

    // Menu items run their command's one handler.
    for (QAction* item : {information, information2})
        connect(item, &QAction::triggered, this, [this] { commandsPanel_->onInformationClicked(); });
    for (QAction* item : {help, help2})
        connect(item, &QAction::triggered, this, [this] { commandsPanel_->onHelpClicked(); });
    connect(exitMenuItem_, &QAction::triggered, this, [this] { exitProgram(); });
    connect(setDefaultsMenuItem_, &QAction::triggered, this, [this] { layoutPanel_->onSetDefaultsClicked(); });
    // The item's own mark decides, so Qt's automatic toggling is undone first.
    const std::pair<QAction*, PlacedWidget * LayoutElements::*> panelItems[] = {
        {showInfoMenuItem_, &LayoutElements::commandsPanel},
        {showConfigurationMenuItem_, &LayoutElements::sizingPanel},
        {showMoveableMenuItem_, &LayoutElements::layoutPanel},
    };
    for (const auto& [item, panel] : panelItems) {
        connect(item, &QAction::triggered, this, [this, item = item, panel = panel](bool checked) {
            item->setChecked(!checked);
            togglePanel(item, *(elements_.*panel));
        });
    }
}

StartupQuestion& KeyboardWindow::question() {
    if (!question_) {
        question_ = std::make_unique<StartupQuestion>(services_.settings, services_.desktop);
        connect(question_.get(), &StartupQuestion::answered, this, [this] { show(); });
    }
    return *question_;
}

bool KeyboardWindow::askAboutRunAtLogOnIfNeeded() {
    if (!runAtLogOnQuestionDue(services_.settings)) return false;
    hide();
    question().show();
    return true;
}

void KeyboardWindow::load() {
    const bool asking = askAboutRunAtLogOnIfNeeded();
    layoutPanel_->lockedOption()->setChecked(true);
    sizingPanel_->fillKeySelector();
    layoutStore_->restore();
    layoutPanel_->onLockedClicked();
    wordSuggestions_->load();
    scanController_->load();
    // No window manager places a window that places itself: where on-screen
    // keyboards sit, at the bottom in the middle, until docked or moved.
    if (services_.placesItself) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center().x() - width() / 2, area.bottom() + 1 - height());
        }
    }
    if (!asking) show();
    dock_->load();
}

void KeyboardWindow::showMessage(const QString& text) {
    // The box takes the focus from the application being typed into; the next
    // key click hands it back.
    if (services_.activation) services_.activation->takeFocus(this);
    services_.messages->showMessage(text);
}

void KeyboardWindow::togglePanel(QAction* item, PlacedWidget& panel) {
    // The item's own mark decides, not whether the panel is shown now.
    if (item->isChecked()) {
        panel.setVisible(false);
        item->setChecked(false);
    } else {
        panel.setVisible(true);
        item->setChecked(true);
    }
}

void KeyboardWindow::syncPanelMenuItems() {
    // A ticked Options item should mean a shown panel.
    showMoveableMenuItem_->setChecked(elements_.layoutPanel->isVisible());
    showConfigurationMenuItem_->setChecked(elements_.sizingPanel->isVisible());
    showInfoMenuItem_->setChecked(elements_.commandsPanel->isVisible());
}

void KeyboardWindow::minimize() {
    // Without a notification area nothing could bring a hidden window back,
    // but for a window that places itself no window manager can minimise it
    // either: it hides, and a second start shows it again.
    if (!services_.notificationIcon || !services_.notificationIcon->available()) {
        if (services_.placesItself)
            hide();
        else
            showMinimized();
        return;
    }
    hide();
    services_.notificationIcon->add();
}

void KeyboardWindow::onNotificationIconPressed(bool rightButton) {
    if (rightButton && isVisible()) hide();
    const bool wasHidden = !isVisible();
    show();
    raise();
    // The window manager forgets a hidden window's stacking state; "Always on Top" still holds.
    if (wasHidden && alwaysOnTop_->isChecked()) keepOnTop(services_.windowSystem, this, true);
}

void KeyboardWindow::restoreWithoutFocus() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    onNotificationIconPressed(false);
}

void KeyboardWindow::showTypingProblem(const QString& problem) {
    // One notice: the latest problem is the one in effect.
    auto* notice = qobject_cast<TypingNotice*>(menuBar()->cornerWidget(Qt::TopRightCorner));
    if (!notice) {
        if (problem.isEmpty()) return;
        notice = new TypingNotice(menuBar());
        menuBar()->setCornerWidget(notice, Qt::TopRightCorner);
    }
    notice->setProblem(problem);
}

void KeyboardWindow::exitProgram() {
    if (services_.notificationIcon) services_.notificationIcon->remove();
    close();
}

void KeyboardWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

void KeyboardWindow::unload() {
    if (unloading_) return;
    unloading_ = true;
    if (question_) question_->closeWithProgram();
    hide();
    // Nothing of the program outlives its keyboard window.
    QCoreApplication::exit(0);
}

void KeyboardWindow::setOuterSize(float widthTwips, float heightTwips) {
    // The frame the window manager adds is outside Qt's own geometry.
    const int frameWidth = frameGeometry().width() - geometry().width();
    const int frameHeight = frameGeometry().height() - geometry().height();
    const int width = twipsToPixels(widthTwips, tpp_.x) - frameWidth;
    // The suggestion strip's height comes on top, so the keys' area keeps its size.
    const int height = twipsToPixels(heightTwips, tpp_.y) - frameHeight + wordSuggestions_->extraHeight();
    if (width > 0 && height > 0) resize(width, height);
}

}  // namespace quorvane
