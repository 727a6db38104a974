// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <QMessageBox>
#include <QWidget>

namespace quorvane {
namespace {

class QtMessageBoxes final : public MessageBoxes {
public:
    QtMessageBoxes(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}

    void showMessage(const QString& text) override {
        // Texts break lines with CR LF; a Qt label wants the line feed alone.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox box(QMessageBox::NoIcon, title_, shown, QMessageBox::Ok, parent_);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    QWidget* parent_;
    QString title_;
};

}  // namespace

std::unique_ptr<MessageBoxes> makeQtMessageBoxes(QWidget* parent, QString applicationTitle) {
    return std::make_unique<QtMessageBoxes>(parent, std::move(applicationTitle));
}

}  // namespace quorvane
