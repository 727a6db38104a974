#pragma once
// Form1, the keyboard window: the keys, the three command panels, the
// "KeysOnly" button, "Always on Top" and the menu bar. Handlers are spread over
// the areas that own them (layout/, window/, startup/); this header is the
// window's one declaration.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "keyboard/key_table.h"
#include "keyboard/modifiers.h"
#include "platform/forms.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRubberBand;

namespace quorvane {

class Activation;
class Desktop;
class Form2;
class KeyButton;
class KeySender;
class MessageBoxes;
class NotificationIcon;
class SettingsStore;
class WindowSystem;

// What the keyboard window talks to outside itself. Null members do nothing,
// which is what the widget tests rely on for the parts they do not watch.
struct Form1Services {
    SettingsStore* settings = nullptr;
    KeySender* sender = nullptr;
    Activation* activation = nullptr;
    MessageBoxes* messages = nullptr;
    WindowSystem* windowSystem = nullptr;
    NotificationIcon* notificationIcon = nullptr;
    Desktop* desktop = nullptr;
};

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // Start steps; shows the window unless the run-at-log-on question is open.
    void Form_Load();

    // Shared operations.
    void SetConFiguration();
    void SetKeys();
    void StayOnTop(QWidget* frmForm, bool fOnTop);
    void AddIconTray();
    void RemoveIconTray();
    void MoveKeysToDefault();
    KeyIndex CheckType(KeyIndex IndexInt);

    // Handlers (public so that menu items, start steps and tests run the same code).
    void Command1_Click(KeyIndex Index);
    void Command2_Click();   // Exit
    void Command3_Click();   // Help
    void Command5_Click();   // Minimize
    void Command7_Click();   // Information
    void Command12_Click();  // Set
    void Command15_Click();  // Set Defaults
    void Command17_Click();  // Save Keys
    void Command19_Click();  // KeysOnly
    void Check1_Click();
    void Option2_Click();    // Locked
    void Option3_Click();    // Moveable
    void Text1_Change();     // Height box
    void Text2_Change();     // Width box
    void ShowInfoMenu_Click();
    void ShowConfiguartionMenu_Click();
    void ShowMoveableMenu_Click();
    void DragOver(FormControl& source, float X, float Y);
    void iconPressed(bool rightButton);

    // Controls, for the areas' handlers and for tests.
    FormControl* keyControl(int index);
    KeyButton* keyButton(int index) const;
    FormControl& Command19() { return command19_; }
    FormControl& Check1() { return check1_; }
    FormControl& Frame1() { return frame1_; }
    FormControl& Frame2() { return frame2_; }
    FormControl& Frame3() { return frame3_; }
    QCheckBox* check1Box() const { return check1Box_; }
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QComboBox* Combo1() const { return combo1_; }
    QRadioButton* Option2() const { return option2_; }
    QRadioButton* Option3() const { return option3_; }
    QRadioButton* Option4() const { return option4_; }
    QRadioButton* Option5() const { return option5_; }
    QAction* showInfoMenu() const { return showInfoMenu_; }
    QAction* showConfiguartionMenu() const { return showConfiguartionMenu_; }
    QAction* showMoveableMenu() const { return showMoveableMenu_; }
    QAction* setDefaultsMenu() const { return setDefaultsMenu_; }
    QAction* exitMenu() const { return exitMenu_; }
    QWidget* clientArea() const { return client_; }
    QPushButton* commandButton(int number) const;
    const ModifierState& modifiers() const { return modifiers_; }
    bool fKeysOnly() const { return fKeysOnly_; }
    TwipsPerPixel twipsPerPixel() const { return tpp_; }
    Form2* questionWindow() const { return form2_.get(); }
    // Creates the question window on first use.
    Form2& question();

    // The window's outer rectangle in screen twips.
    float outerWidth() const;
    float outerHeight() const;
    void setOuterHeight(float twips);
    void setOuterSize(float widthTwips, float heightTwips);

    static QIcon programIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static QIcon drawProgramIcon();
    void buildKeys();
    void buildPanels();
    void buildMenus();
    void wireHandlers();
    FormControl place(QWidget* widget, float left, float top, float width, float height);
    FormControl* movableControlOf(QObject* watched);
    void togglePanel(QAction* item, FormControl& panel);
    void applySizeStep(QLineEdit* box, bool height);
    void showMessage(const QString& text);
    void endDrag();
    void Form_Unload();

    Form1Services services_;
    std::unique_ptr<MessageBoxes> ownMessages_;
    TwipsPerPixel tpp_;
    ModifierState modifiers_;
    bool fKeysOnly_ = false;
    QSize frameExtra_;  // what the window manager's frame adds, measured before it is dropped

    QWidget* client_ = nullptr;
    std::array<KeyButton*, kHighestKeyIndex + 1> keyButtons_{};
    std::array<FormControl, kHighestKeyIndex + 1> keyControls_{};
    FormControl command19_, check1_, frame1_, frame2_, frame3_;
    std::vector<FormControl> panelControls_;  // the controls inside the panels
    QCheckBox* check1Box_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QRadioButton *option2_ = nullptr, *option3_ = nullptr, *option4_ = nullptr, *option5_ = nullptr;
    std::array<QPushButton*, 20> commandButtons_{};
    QAction *showInfoMenu_ = nullptr, *showConfiguartionMenu_ = nullptr, *showMoveableMenu_ = nullptr;
    QAction *setDefaultsMenu_ = nullptr, *exitMenu_ = nullptr;

    FormControl* dragging_ = nullptr;
    QPointer<QRubberBand> dragOutline_;
    std::unique_ptr<Form2> form2_;
    bool unloading_ = false;
};

}  // namespace quorvane
