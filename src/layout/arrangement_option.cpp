// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/arrangement_option.h"

#include <QActionGroup>
#include <QMenu>
#include <array>

#include "layout/arrangement.h"
#include "layout/layout_store.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

constexpr std::string_view kOptionsSection = "Options";

struct Choice {
    Arrangement arrangement;
    const char* caption;
};
constexpr std::array kChoices{
    Choice{Arrangement::AsBuilt, "As B&uilt"},
    Choice{Arrangement::LikePc, "Like a &PC Keyboard"},
};

}  // namespace

// Neither object is owned: the layout must outlive this one, and so must the settings unless null.
ArrangementOption::ArrangementOption(LayoutStore& layout, SettingsStore* settings, QObject* parent)
    : QObject(parent), layout_(layout), settings_(settings) {}

void ArrangementOption::makeMenu(QMenu* options) {
    menu_ = new QMenu(QStringLiteral("A&rrangement"), options);
    // An action group is exclusive by default, so picking one arrangement unticks the other.
    auto* group = new QActionGroup(menu_);
    for (const Choice& choice : kChoices) {
        QAction* item = menu_->addAction(QString::fromUtf8(choice.caption));
        item->setCheckable(true);
        item->setData(static_cast<int>(choice.arrangement));
        group->addAction(item);
        // Qt emits triggered when the user picks the item, not on setChecked, so the ticking in
        // load stores nothing and does not re-enter this handler.
        connect(item, &QAction::triggered, this, [this, arrangement = choice.arrangement] {
            // Without a settings store the choice still takes effect, but is not stored.
            if (settings_) settings_->write(kApplicationName, kOptionsSection, kArrangementKey, textOf(arrangement));
            layout_.setChosenArrangement(arrangement);
        });
    }
}

// Call after makeMenu if the ticks are to show the stored choice; without a menu the arrangement
// is still applied.
void ArrangementOption::load() {
    const std::string stored =
        settings_ ? settings_->read(kApplicationName, kOptionsSection, kArrangementKey, "") : std::string();
    // Nothing stored is the built arrangement; a value no choice offers ticks
    // none, and keeps the built arrangement too.
    const std::optional<Arrangement> ticked = stored.empty() ? Arrangement::AsBuilt : arrangementFromText(stored);
    if (menu_) {
        // Items are matched by the enum value in their data, not by position: a stored "pc" reads
        // as LikePc, since case is ignored, and ticks the second item.
        for (QAction* item : menu_->actions())
            item->setChecked(ticked && item->data().toInt() == static_cast<int>(*ticked));
    }
    // An unknown value falls back here without being overwritten; it stays stored until the user
    // picks an arrangement.
    layout_.setChosenArrangement(ticked.value_or(Arrangement::AsBuilt));
}

}  // namespace quorvane
