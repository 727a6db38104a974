// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/preferences_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "preferences/beside_placement.h"
#include "preferences/preferences_page.h"

namespace quorvane {
namespace {

// Mnemonics: no page title takes a letter a control on any page uses (the
// choices keep their menu's: &None &Bottom &Top, &System &High Contrast &Dark,
// &Normal &Large L&argest; Set Select &Key, Set Ne&xt Key; &Close).
struct PageTitle {
    PreferencePage page;
    const char* title;
};
constexpr std::array<PageTitle, 5> kPageTitles{{
    {PreferencePage::Typing, "T&yping"},
    {PreferencePage::WordSuggestions, "Word Su&ggestions"},
    {PreferencePage::HoverAndScanning, "Ho&ver and Scanning"},
    {PreferencePage::Window, "&Window"},
    {PreferencePage::Look, "Lo&ok"},
}};

}  // namespace

PreferencesWindow::PreferencesWindow(const PreferenceRows& rows, QWidget* keyboard)
    : QDialog(keyboard), keyboard_(keyboard), pages_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Preferences"));
    for (const PageTitle& title : kPageTitles)
        pages_->addTab(new PreferencesPage(title.page, rows, pages_), QString::fromUtf8(title.title));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    // Every page's title in view, and explanations in a few lines, not a column.
    setMinimumWidth(std::max(pages_->tabBar()->sizeHint().width() + fontMetrics().averageCharWidth() * 6,
                             fontMetrics().averageCharWidth() * 80));
}

void PreferencesWindow::showBesideKeyboard() {
    if (!isVisible()) {
        adjustSize();
        placeBesideKeyboard();
    }
    show();
    raise();
    activateWindow();
}

void PreferencesWindow::placeBesideKeyboard() {
    const QScreen* screen = keyboard_->screen();
    if (!screen) return;
    const QRect keys = keyboard_->frameGeometry();
    const QRect room = screen->availableGeometry();
    // Not shown yet, this window has no frame: the keyboard's tells its size.
    const QSize frame = keys.size() - keyboard_->size();
    const QSize size = sizeHint().expandedTo(minimumSize()) + frame;
    const ScreenRect placed =
        besideKeyboard({keys.x(), keys.y(), keys.width(), keys.height()},
                       {room.x(), room.y(), room.width(), room.height()}, size.width(), size.height());
    move(placed.x, placed.y);
}

}  // namespace quorvane
