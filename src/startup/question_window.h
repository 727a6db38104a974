#pragma once
// Form2: asks whether the program should run whenever the user logs on.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvane {

class Desktop;
class Form1;
class SettingsStore;

class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(Form1& keyboard, SettingsStore* settings, Desktop* desktop);

    // Closes the question as the program ends; any other close request is refused.
    void closeWithProgram();

    void Command1_Click();  // Yes
    void Command2_Click();  // No

    QPushButton* yesButton() const { return command1_; }
    QPushButton* noButton() const { return command2_; }
    QCheckBox* Check1() const { return check1_; }
    QLabel* Label1() const { return label1_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void saveAnswer();

    Form1& keyboard_;
    SettingsStore* settings_;
    Desktop* desktop_;
    QLabel* label1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    bool programEnding_ = false;
};

}  // namespace quorvane
