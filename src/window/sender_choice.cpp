// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sender_choice.h"

#include <QActionGroup>
#include <QMenu>

#include <array>

#include "platform/sender_route.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

struct Choice {
    SenderRequest request;
    const char* caption;
};
constexpr std::array kChoices{
    Choice{SenderRequest::Automatic, "&Automatic"},
    Choice{SenderRequest::X11, "&X11 (XTest)"},
    Choice{SenderRequest::Wayland, "Way&land (Virtual Keyboard)"},
    // GNOME's own API asks nobody: only by name, on the command line or in the settings.
    Choice{SenderRequest::Portal, "Remote &Desktop Portal (GNOME, KDE)"},
    Choice{SenderRequest::FakeInput, "&KDE Fake Input"},
};

}  // namespace

SenderChoice::SenderChoice(SettingsStore* settings, QObject* parent) : QObject(parent), settings_(settings) {}

void SenderChoice::makeMenu(QMenu* options) {
    menu_ = new QMenu(QStringLiteral("Send Keys &Through"), options);
    auto* group = new QActionGroup(menu_);
    // A stored value no choice offers ticks none, and means Automatic.
    const auto stored =
        settings_ ? senderRequestFromText(settings_->read(kApplicationName, kSenderSection, kSenderKey, "auto"))
                  : std::optional(SenderRequest::Automatic);
    for (const Choice& choice : kChoices) {
        QAction* item = menu_->addAction(QString::fromUtf8(choice.caption));
        item->setCheckable(true);
        item->setChecked(stored == choice.request);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, request = choice.request] {
            if (settings_) settings_->write(kApplicationName, kSenderSection, kSenderKey, textOf(request));
        });
    }
}

}  // namespace quorvane
