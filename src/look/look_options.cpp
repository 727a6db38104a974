// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/look_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <string>

#include "access/access_options.h"
#include "keyboard/key_pad.h"
#include "keyboard/key_painter.h"
#include "settings/settings_store.h"
#include "widgets/program_style.h"

namespace quorvane {
namespace {

// Puts the chosen colour scheme and legend size into effect and keeps them in the settings store.
// load and the two setters update the stored members and then call apply, which recolours the
// application, passes the look to the keys and ticks the matching menu items. The menus are built
// from the two tables below, whose positions also index the arrays of menu items.
struct SchemeChoice {
    ColourScheme scheme;
    const char* caption;
};
constexpr std::array<SchemeChoice, 3> kSchemeChoices{{
    {ColourScheme::System, "&System"},
    {ColourScheme::HighContrast, "&High Contrast"},
    {ColourScheme::Dark, "&Dark"},
}};

struct SizeChoice {
    int percent;
    const char* caption;
};
// Percentages must lie within 100 to 200, because setLegendPercent checks them by the same rule as
// stored text: an entry of 220 would act as 100.
constexpr std::array<SizeChoice, 3> kSizeChoices{{
    {kNormalLegendPercent, "&Normal"},
    {140, "&Large"},
    {180, "L&argest"},
}};

// QPalette derives a full set of colours from button and window; the roles set afterwards replace
// the derived ones.
QPalette paletteOf(const WindowColours& colours) {
    QPalette palette(toQColor(colours.button), toQColor(colours.window));
    const std::pair<QPalette::ColorRole, Rgb> roles[] = {
        {QPalette::WindowText, colours.windowText},
        {QPalette::Base, colours.base},
        {QPalette::AlternateBase, colours.base},
        {QPalette::Text, colours.text},
        {QPalette::ButtonText, colours.buttonText},
        {QPalette::BrightText, colours.windowText},
        {QPalette::Highlight, colours.highlight},
        {QPalette::HighlightedText, colours.highlightedText},
        {QPalette::ToolTipBase, colours.base},
        {QPalette::ToolTipText, colours.text},
        {QPalette::PlaceholderText, colours.disabledText},
    };
    // Without a colour group, setColor fills the active, inactive and disabled groups alike, so
    // the disabled colours have to be set after this.
    for (const auto& [role, colour] : roles) palette.setColor(role, toQColor(colour));
    // Frames drawn from the bevel roles (the panels' sunken frames) take the edge colour.
    for (const QPalette::ColorRole role :
         {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, toQColor(colours.boundary));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, toQColor(colours.disabledText));
    return palette;
}

}  // namespace

// Under System there are no window colours, so the outlines are cleared and desktopPalette is put
// back.
void applyColourScheme(ColourScheme scheme, const QPalette& desktopPalette) {
    const std::optional<WindowColours> window = windowColoursOf(scheme);
    // The edges first: setting the palette repaints every window.
    if (auto* style = qobject_cast<ProgramStyle*>(QApplication::style())) {
        style->setOutlines(window ? std::optional(ControlOutlines{toQColor(window->boundary), toQColor(window->focus)})
                                  : std::nullopt);
    }
    // The palette is the application's, so menus, panels, the suggestion strip,
    // the Preferences window, message boxes and the Help window all follow the keys.
    QApplication::setPalette(window ? paletteOf(*window) : desktopPalette);
}

// The desktop's palette is captured here, so construct this before any scheme is applied;
// otherwise System would bring back that scheme's colours. `keys` must outlive this object, and
// `settings` may be null.
LookOptions::LookOptions(KeyPad& keys, SettingsStore* settings, QObject* parent)
    : QObject(parent), keys_(keys), settings_(settings), desktopPalette_(QApplication::palette()) {}

void LookOptions::makeMenuItems(QMenu* options) {
    QMenu* colours = new QMenu(QStringLiteral("&Colours"), options);
    auto* schemeGroup = new QActionGroup(colours);
    for (std::size_t i = 0; i < kSchemeChoices.size(); ++i) {
        QAction* item = colours->addAction(QString::fromUtf8(kSchemeChoices[i].caption));
        item->setCheckable(true);
        // A QActionGroup is exclusive by default, so ticking one scheme unticks the others.
        schemeGroup->addAction(item);
        // `triggered` comes from the user choosing an item, not from setChecked, so syncMenuItems
        // can tick items without starting another change.
        connect(item, &QAction::triggered, this, [this, scheme = kSchemeChoices[i].scheme] { setScheme(scheme); });
        schemeItems_[i] = item;
    }
    QMenu* sizes = new QMenu(QStringLiteral("&Legend Size"), options);
    auto* sizeGroup = new QActionGroup(sizes);
    for (std::size_t i = 0; i < kSizeChoices.size(); ++i) {
        QAction* item = sizes->addAction(QString::fromUtf8(kSizeChoices[i].caption));
        item->setCheckable(true);
        sizeGroup->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, percent = kSizeChoices[i].percent] { setLegendPercent(percent); });
        sizeItems_[i] = item;
    }
    coloursMenu_ = colours;
    legendSizeMenu_ = sizes;
    // Ticks the current choice at once, so the menus are right even if load ran before they were
    // made.
    syncMenuItems();
}

void LookOptions::load() {
    auto read = [this](std::string_view key) {
        // With no store the text is empty, which reads as the System scheme and 100 percent.
        return settings_ ? settings_->read(kApplicationName, kOptionsSection, key, "") : std::string();
    };
    scheme_ = colourSchemeFromText(read(kColoursKey));
    legendPercent_ = legendPercentFromText(read(kLegendSizeKey));
    apply();
}

// The choice is still applied when there is no store, but then lasts only as long as this object.
void LookOptions::setScheme(ColourScheme scheme) {
    scheme_ = scheme;
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kColoursKey, textOf(scheme));
    apply();
}

void LookOptions::setLegendPercent(int percent) {
    // Going through text reuses the one range rule, so 250 becomes 100. The value written below is
    // this checked one, not the one asked for.
    legendPercent_ = legendPercentFromText(std::to_string(percent));
    if (settings_) settings_->write(kApplicationName, kOptionsSection, kLegendSizeKey, std::to_string(legendPercent_));
    apply();
}

// Shared by load and both setters. It writes nothing to the store, so loading never rewrites the
// saved settings.
void LookOptions::apply() {
    applyColourScheme(scheme_, desktopPalette_);
    keys_.setLook(keyColoursOf(scheme_), legendPercent_);
    syncMenuItems();
}

// Items are null until makeMenuItems has run, so load may come first. A stored size of 150 is
// valid but matches none of the choices, so no size item is ticked for it.
void LookOptions::syncMenuItems() {
    for (std::size_t i = 0; i < kSchemeChoices.size(); ++i)
        if (schemeItems_[i]) schemeItems_[i]->setChecked(kSchemeChoices[i].scheme == scheme_);
    for (std::size_t i = 0; i < kSizeChoices.size(); ++i)
        if (sizeItems_[i]) sizeItems_[i]->setChecked(kSizeChoices[i].percent == legendPercent_);
}

}  // namespace quorvane
