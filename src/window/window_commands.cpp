// "Always on Top", the notification-area icon, the Options panel items, Help and Information.
#include <QAction>
#include <QCheckBox>

#include "keyboard/keyboard_window.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/notification_icon.h"
#include "platform/window_system.h"
#include "window/help_page_window.h"
#include "window/information_text.h"
#include "window/product_info.h"

namespace quorvane {

void Form1::StayOnTop(QWidget* frmForm, bool fOnTop) {
    // Only the stacking changes; the window keeps its place and size.
    if (services_.windowSystem) services_.windowSystem->setAboveOthers(frmForm, fOnTop);
}

void Form1::Check1_Click() {
    const Qt::CheckState value = check1Box_->checkState();
    if (value == Qt::Checked) StayOnTop(this, true);
    if (value == Qt::Unchecked) StayOnTop(this, false);
}

void Form1::AddIconTray() {
    if (services_.notificationIcon) services_.notificationIcon->add();
}

void Form1::RemoveIconTray() {
    if (services_.notificationIcon) services_.notificationIcon->remove();
}

void Form1::Command5_Click() {
    // Without a notification area nothing could bring a hidden window back.
    if (!services_.notificationIcon || !services_.notificationIcon->available()) {
        showMinimized();
        return;
    }
    hide();
    AddIconTray();
}

void Form1::iconPressed(bool rightButton) {
    if (rightButton && isVisible()) hide();
    const bool wasHidden = !isVisible();
    show();
    raise();
    // The window manager forgets a hidden window's stacking state; "Always on Top" still holds.
    if (wasHidden && check1Box_->isChecked() && services_.windowSystem)
        services_.windowSystem->setAboveOthers(this, true);
}

void Form1::togglePanel(QAction* item, FormControl& panel) {
    // The item's own mark decides, not whether the panel is shown now.
    if (item->isChecked()) {
        panel.setVisible(false);
        item->setChecked(false);
    } else {
        panel.setVisible(true);
        item->setChecked(true);
    }
}

void Form1::ShowInfoMenu_Click() { togglePanel(showInfoMenu_, frame3_); }
void Form1::ShowConfiguartionMenu_Click() { togglePanel(showConfiguartionMenu_, frame2_); }
void Form1::ShowMoveableMenu_Click() { togglePanel(showMoveableMenu_, frame1_); }

void Form1::Command3_Click() {
    if (services_.desktop) services_.desktop->openUrl(helpPageAddress(*services_.desktop));
}

void Form1::Command7_Click() {
    const std::string text = informationText();
    showMessage(QString::fromStdString(text));
}

}  // namespace quorvane
