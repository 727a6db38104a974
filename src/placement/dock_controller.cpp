// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/dock_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/dock_strut.h"
#include "platform/placed_widget.h"
#include "platform/qt_text.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

// Window moves and size changes come in bursts; one re-placement answers a burst.
constexpr int kReplaceDelayMs = 50;
// A window manager that keeps refusing the docked place is left alone after this.
constexpr int kMostReplaceTries = 5;

ScreenRect dockRectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

DockController::DockController(QWidget* window, SettingsStore* settings, DockWindowHooks hooks, DockStrut* strut)
    : QObject(window),
      window_(window),
      settings_(settings),
      hooks_(std::move(hooks)),
      ownStrut_(strut ? nullptr : makeDockStrut()),
      strut_(strut ? strut : ownStrut_.get()) {
    replace_.setSingleShot(true);
    replace_.setInterval(kReplaceDelayMs);
    connect(&replace_, &QTimer::timeout, this, &DockController::refit);
    window_->installEventFilter(this);
}

DockController::~DockController() = default;

void DockController::makeMenuItems(QMenu* options) {
    menu_ = new QMenu(toQString(kDockCaption), options);
    group_ = new QActionGroup(menu_);
    for (const DockChoice& choice : kDockChoices) {
        QAction* item = menu_->addAction(toQString(choice.caption));
        item->setCheckable(true);
        item->setData(static_cast<int>(choice.edge));
        group_->addAction(item);
        connect(item, &QAction::triggered, this, [this, edge = choice.edge] { setEdge(edge); });
    }
    syncMenuItems();
}

void DockController::syncMenuItems() {
    if (!group_) return;
    for (QAction* item : group_->actions()) item->setChecked(item->data().toInt() == static_cast<int>(edge_));
}

void DockController::load() {
    const std::string stored = settings_ ? settings_->read(kApplicationName, kDockSection, kDockKey, "") : "";
    showEdge(readDockEdge(stored));
}

void DockController::setEdge(DockEdge edge) {
    if (settings_) settings_->write(kApplicationName, kDockSection, kDockKey, dockEdgeText(edge));
    showEdge(edge);
}

void DockController::showEdge(DockEdge edge) {
    const DockEdge was = edge_;
    edge_ = edge;
    syncMenuItems();
    if (edge == DockEdge::None) {
        if (was == DockEdge::None) return;
        replace_.stop();
        strut_->release(window_);
        factor_ = 1.0;
        inset_ = 0;
        placed_ = {};
        hooks_.showFloating();
        // Its own size back, unless what sets the size changed while docked.
        const QSize design = hooks_.floatingDesign();
        const QSize size = design == floatingDesign_ ? floating_.size() : design;
        if (floating_.isValid()) window_->setGeometry(QRect(floating_.topLeft(), size));
        return;
    }
    // Docking never changes the floating place; it is where undocking returns.
    if (was == DockEdge::None) {
        floating_ = window_->geometry();
        floatingDesign_ = hooks_.floatingDesign();
    }
    replaceTries_ = 0;
    refit();
}

void DockController::watchScreen() {
    QScreen* screen = window_->screen();
    if (screen == screen_) return;
    if (screen_) disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (!screen_) return;
    // The screen resized, or another one came or went beside it.
    connect(screen_, &QScreen::geometryChanged, this, &DockController::refit);
    connect(screen_, &QScreen::virtualGeometryChanged, this, &DockController::refit);
}

void DockController::refit() {
    if (!isDocked()) return;
    replace_.stop();
    if (QWindow* handle = window_->windowHandle()) {
        // Connected once: a window keeps its handle.
        connect(handle, &QWindow::screenChanged, this, &DockController::refit, Qt::UniqueConnection);
    }
    watchScreen();
    if (!screen_) return;
    const ScreenRect screen = dockRectOf(screen_->geometry());
    const ScreenRect desktop = dockRectOf(screen_->virtualGeometry());
    const TwipsPerPixel pixelTwips = screenTwipsPerPixel(window_);
    const DockDesign design = hooks_.design();
    factor_ = dockFactor(screen, design, pixelTwips.x, pixelTwips.y);
    // Capped by the height, the keys are narrower than the band: they sit in its middle.
    inset_ = dockInset(screen.width, design, factor_, pixelTwips.x);
    const int height = hooks_.showDocked({factor_, inset_});
    const DockPlacement placement = dockPlacement(screen, desktop, edge_, height);
    const QRect target(placement.window.x, placement.window.y, placement.window.width, placement.window.height);
    if (target != placed_) {
        placed_ = target;
        replaceTries_ = 0;
    } else if (window_->geometry() != placed_ && ++replaceTries_ > kMostReplaceTries) {
        return;  // the window manager will not have it there; the reservation stands
    }
    strut_->reserve(window_, placement.strut);
    if (window_->geometry() != placed_) window_->setGeometry(placed_);
}

bool DockController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !isDocked()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) {
        // Dragged, resized by the window manager, or a part changed the window's height.
        if (window_->geometry() == placed_ && type != QEvent::Show)
            replaceTries_ = 0;
        else
            replace_.start();
    }
    return false;
}

}  // namespace quorvane
