// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks whether the program should run whenever the user logs on.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvane {

class Desktop;
class SettingsStore;

class StartupQuestion : public QWidget {
    Q_OBJECT
public:
    StartupQuestion(SettingsStore* settings, Desktop* desktop);

    // Closes the question as the program ends; any other close request is refused.
    void closeWithProgram();

    QPushButton* yesButton() const { return yesButton_; }
    QPushButton* noButton() const { return noButton_; }
    QCheckBox* dontAskBox() const { return dontAskBox_; }
    QLabel* questionLabel() const { return questionLabel_; }

public slots:
    void onYesClicked();
    void onNoClicked();

signals:
    // The question went away through one of its buttons: time for the keyboard.
    void answered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void saveAnswer();

    SettingsStore* settings_;
    Desktop* desktop_;
    QLabel* questionLabel_ = nullptr;
    QPushButton* yesButton_ = nullptr;
    QPushButton* noButton_ = nullptr;
    QCheckBox* dontAskBox_ = nullptr;
    bool programEnding_ = false;
};

}  // namespace quorvane
