/*
 * Builds the on-screen keyboard's window, turns key clicks into text for the key sender, and
 * handles start, messages and shutdown. The constructor creates menus, keys and panels before it
 * connects their signals, and Form_Load then applies the stored state and shows the window. A key
 * click updates the shared modifier state, builds the output from it, hands the focus back and
 * sends. Positions are kept in twips and converted with the one scale read at construction.
 * Closing by any route ends in a single unload step that quits the event loop.
 */
#include "keyboard/keyboard_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QRubberBand>

#include "keyboard/caption_widgets.h"
#include "keyboard/key_button.h"
#include "keyboard/key_output.h"
#include "layout/default_layout.h"
#include "platform/activation.h"
#include "platform/key_sender.h"
#include "platform/message_box.h"
#include "platform/notification_icon.h"
#include "startup/question_window.h"
#include "startup/run_at_logon.h"
#include "window/product_info.h"

namespace quorvane {
namespace {

// The client area as designed, below the menu bar.
constexpr float kClientWidth = 8760;
// At 15 twips per pixel, 8760 by 4155 twips comes to 584 by 277 pixels.
constexpr float kClientHeight = 4155;

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The build order matters: wireHandlers() uses pointers that buildKeys() and buildPanels() fill
// in, and the final resize needs the finished menu bar's height. tpp_ must be set before the first
// place() call.
Form1::Form1(Form1Services services, QWidget* parent)
    : QMainWindow(parent), services_(services), tpp_(screenTwipsPerPixel(nullptr)) {
    setWindowTitle(qs(product::kName) + QStringLiteral(" - ") + qs(product::kWebAddress));
    setWindowIcon(programIcon());
    setFont(formFont());
    // Clicks on keys must never take the focus from the application being typed into.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // The flag above covers clicks; this keeps show() from activating the window as well.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // After this, services_.messages is never null, so showMessage() uses it without a test. The
    // other services may stay null and are tested before use.
    if (!services_.messages) {
        ownMessages_ = makeQtMessageBoxes(this, qs(product::kApplicationTitle));
        services_.messages = ownMessages_.get();
    }

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    buildMenus();
    buildKeys();
    buildPanels();
    wireHandlers();

    // Created after the keys and panels, so it is stacked above them. It ignores the mouse so that
    // events still reach the widgets beneath.
    dragOutline_ = new QRubberBand(QRubberBand::Rectangle, client_);
    dragOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragOutline_->hide();

    resize(twipsToPixels(kClientWidth, tpp_.x),
           twipsToPixels(kClientHeight, tpp_.y) + menuBar()->sizeHint().height());
}

// Defined here because the header only forward-declares MessageBoxes and Form2, and unique_ptr
// needs the complete types to delete them.
Form1::~Form1() = default;

// Left and top are relative to the widget's parent, so controls in a panel count from that panel's
// corner, not from the client area's.
FormControl Form1::place(QWidget* widget, float left, float top, float width, float height) {
    return FormControl(widget, tpp_, left, top, width, height);
}

// Creates one button per table row and stores it under its key index, not its position. Slots for
// holes keep a null button, which is why keyButton() and keyControl() ask keyExists() first.
void Form1::buildKeys() {
    for (const KeyInfo& key : everyKey()) {
        auto* button = new KeyButton(key, client_);
        // Used without a null test, so each key in the table needs an entry in the built geometry.
        const DefaultKeyGeometry* built = builtGeometryOf(key.index);
        keyButtons_[key.index] = button;
        keyControls_[key.index] = place(button, built->left, built->top, built->width, built->height);
        // Built draggable; the start steps lock the keys once the saved layout is in place.
        keyControls_[key.index].setDragMode(DragMode::Automatic);
        // The window's eventFilter() sees the button's events before the button does.
        button->installEventFilter(this);
        connect(button, &KeyButton::keyClicked, this, &Form1::Command1_Click);
    }
    auto* keysOnly = new FittedButton(QStringLiteral("KeysOnly"), client_);
    keysOnly->setFocusPolicy(Qt::NoFocus);
    // Command numbers index this array directly. It has 20 slots, so 19 is the highest number that
    // fits.
    commandButtons_[19] = keysOnly;
    command19_ = place(keysOnly, kKeysOnlyButton.left, kKeysOnlyButton.top, kKeysOnlyButton.width,
                       kKeysOnlyButton.height);

    check1Box_ = new WrappingCheckBox(QStringLiteral("Always on Top"), client_);
    check1Box_->setFocusPolicy(Qt::NoFocus);
    check1_ = place(check1Box_, 6240, 2520, 975, 495);
    check1Box_->installEventFilter(this);
}

void Form1::buildPanels() {
    // Assigns the finished control over whatever `control` held, so settings such as the drag mode
    // must be made after this call.
    auto panel = [this](float left, float top, float width, float height, FormControl& control) {
        auto* frame = new QFrame(client_);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->installEventFilter(this);
        control = place(frame, left, top, width, height);
        return frame;
    };
    // Registers the button twice: by number for wireHandlers() and commandButton(), and in
    // panelControls_ with the other controls inside panels.
    auto button = [this](QWidget* parent, int number, const char* caption, float l, float t, float w, float h) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setFocusPolicy(Qt::NoFocus);
        commandButtons_[number] = b;
        panelControls_.push_back(place(b, l, t, w, h));
        return b;
    };
    auto inPanel = [this](QWidget* widget, float l, float t, float w, float h) {
        panelControls_.push_back(place(widget, l, t, w, h));
        return widget;
    };

    QFrame* info = panel(960, 3000, 3495, 1095, frame3_);
    button(info, 7, "&Information", 120, 240, 1575, 255);
    button(info, 3, "&Help", 1800, 240, 1575, 255);
    button(info, 5, "&Minimize", 120, 600, 1575, 375);
    button(info, 2, "E&xit", 1800, 600, 1575, 375);

    QFrame* configuration = panel(4560, 3000, 2655, 1095, frame2_);
    for (const auto& [caption, left, width, height] : {std::tuple{"Height", 120.f, 615.f, 375.f},
                                                       std::tuple{"Width", 840.f, 495.f, 255.f},
                                                       std::tuple{"Key to Size", 1560.f, 855.f, 255.f}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), configuration);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        inPanel(label, left, 240, width, height);
    }
    // The starting text is set before wireHandlers() connects textChanged, so Text1_Change() does
    // not run for it.
    text1_ = new QLineEdit(QStringLiteral("375"), configuration);
    text2_ = new QLineEdit(QStringLiteral("375"), configuration);
    combo1_ = new QComboBox(configuration);
    // Editable is required further down: without it lineEdit() would be null when the event filter
    // is installed.
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is taken as typed: inline completion would turn "A" into "ALL".
    combo1_->setCompleter(nullptr);
    combo1_->setMaxVisibleItems(20);
    inPanel(text1_, 120, 480, 615, 285);
    inPanel(text2_, 840, 480, 615, 285);
    inPanel(combo1_, 1560, 480, 975, 315);
    option4_ = new QRadioButton(QStringLiteral("Show"), configuration);
    option5_ = new QRadioButton(QStringLiteral("Hide"), configuration);
    // Qt makes radio buttons exclusive among those with the same parent, so Show and Hide form one
    // pair here, and Locked and Moveable another in their own panel.
    option4_->setChecked(true);
    inPanel(option4_, 120, 840, 735, 195);
    inPanel(option5_, 840, 840, 735, 195);
    button(configuration, 12, "Set", 1560, 840, 975, 195);

    QFrame* moveable = panel(7320, 2520, 1335, 1575, frame1_);
    frame1_.setDragMode(DragMode::Automatic);
    button(moveable, 15, "Set Defaults", 120, 240, 1095, 255);
    option2_ = new QRadioButton(QStringLiteral("Locked"), moveable);
    option3_ = new QRadioButton(QStringLiteral("Moveable"), moveable);
    // Only sets the mark. clicked is not emitted by setChecked(), so Form_Load() calls
    // Option2_Click() itself to apply the lock.
    option2_->setChecked(true);
    inPanel(option2_, 120, 600, 975, 255);
    inPanel(option3_, 120, 840, 1095, 255);
    button(moveable, 17, "Save Keys", 120, 1200, 1095, 255);

    for (QWidget* w : {static_cast<QWidget*>(option2_), static_cast<QWidget*>(option3_),
                       static_cast<QWidget*>(option4_), static_cast<QWidget*>(option5_)})
        w->setFocusPolicy(Qt::NoFocus);
    // The text boxes take the focus only when clicked, then hand it back on the next key click.
    for (QWidget* w : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(text2_),
                       static_cast<QWidget*>(combo1_->lineEdit())})
        w->installEventFilter(this);
}

void Form1::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* information = file->addAction(QStringLiteral("&Information"));
    QAction* help = file->addAction(QStringLiteral("&Help"));
    exitMenu_ = file->addAction(QStringLiteral("E&xit"));

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    // Items start marked, to match panels that are built visible.
    auto checkable = [options](const char* caption) {
        QAction* item = options->addAction(QString::fromUtf8(caption));
        item->setCheckable(true);
        item->setChecked(true);
        return item;
    };
    showInfoMenu_ = checkable("Show Info Menu");
    showConfiguartionMenu_ = checkable("Show Configuartion Menu");
    showMoveableMenu_ = checkable("&Show Moveable Menu");
    setDefaultsMenu_ = options->addAction(QStringLiteral("Set Defaults"));

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* information2 = helpMenu->addAction(QStringLiteral("&Information"));
    QAction* help2 = helpMenu->addAction(QStringLiteral("&Help"));

    // Menu items run their command's one handler.
    connect(information, &QAction::triggered, this, [this] { Command7_Click(); });
    connect(information2, &QAction::triggered, this, [this] { Command7_Click(); });
    connect(help, &QAction::triggered, this, [this] { Command3_Click(); });
    connect(help2, &QAction::triggered, this, [this] { Command3_Click(); });
    connect(exitMenu_, &QAction::triggered, this, [this] { Command2_Click(); });
    connect(setDefaultsMenu_, &QAction::triggered, this, [this] { Command15_Click(); });
    // The item's own mark decides, so Qt's automatic toggling is undone first.
    for (auto [item, handler] : {std::pair{showInfoMenu_, &Form1::ShowInfoMenu_Click},
                                 std::pair{showConfiguartionMenu_, &Form1::ShowConfiguartionMenu_Click},
                                 std::pair{showMoveableMenu_, &Form1::ShowMoveableMenu_Click}}) {
        // The lambda copies item and handler because it runs long after the loop has ended.
        // Choosing a marked item arrives with checked false; the mark is put back to true, and the
        // handler then finds the state from before the click. setChecked() does not emit
        // triggered, so this cannot recurse.
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler](bool checked) {
            item->setChecked(!checked);
            (this->*handler)();
        });
    }
}

// Must run after the build steps, as connecting needs the real widgets. Buttons use clicked, which
// only follows a click, while the text boxes use textChanged, which also fires when code sets the
// text.
void Form1::wireHandlers() {
    connect(commandButtons_[2], &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(commandButtons_[3], &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(commandButtons_[5], &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(commandButtons_[7], &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(commandButtons_[12], &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(commandButtons_[15], &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(commandButtons_[17], &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(commandButtons_[19], &QPushButton::clicked, this, [this] { Command19_Click(); });
    connect(check1Box_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(option2_, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(option3_, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(text1_, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(text2_, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
}

// Null for a hole or an index out of range. Otherwise the pointer leads into the window's own
// array and lasts as long as the window.
FormControl* Form1::keyControl(int index) {
    return keyExists(index) ? &keyControls_[index] : nullptr;
}

KeyButton* Form1::keyButton(int index) const { return keyExists(index) ? keyButtons_[index] : nullptr; }

// Also null for numbers within range that have no button, such as 4.
QPushButton* Form1::commandButton(int number) const {
    return number >= 0 && number < static_cast<int>(commandButtons_.size()) ? commandButtons_[number] : nullptr;
}

// The window is kept once made, so later calls return the same one. Code that must not create it
// tests form2_ or questionWindow() instead.
Form2& Form1::question() {
    if (!form2_) form2_ = std::make_unique<Form2>(*this, services_.settings, services_.desktop);
    return *form2_;
}

// The lock comes after SetKeys(), once the keys are in place. If the question is open, all steps
// still run and only show() is left out.
void Form1::Form_Load() {
    const bool asking = CheckStartUpQ(*this, services_.settings);
    SetConFiguration();
    SetKeys();
    Option2_Click();
    if (!asking) show();
}

// The qualified name calls the free function; without it the member would be found instead. Bold
// is then re-read for all modifier keys and Caps Lock, not just the clicked key, so the buttons
// match modifiers_ whatever the click changed.
KeyIndex Form1::CheckType(KeyIndex IndexInt) {
    const KeyIndex result = quorvane::CheckType(modifiers_, IndexInt);
    for (const KeyIndex index : kModifierKeys) keyButtons_[index]->setBold(modifiers_.isBold(index));
    keyButtons_[kCapsLockKey]->setBold(modifiers_.isBold(kCapsLockKey));
    return result;
}

// CheckType() must run first, because buildOutput() reads the modifier state this click may have
// changed.
void Form1::Command1_Click(KeyIndex Index) {
    CheckType(Index);
    const std::string output = buildOutput(modifiers_, Index);
    // With nothing to send, the focus is left where it is.
    if (output.empty()) return;
    // The focus goes back before sending, so the keys reach the application and not this window or
    // its text boxes.
    if (services_.activation) services_.activation->handBack(this);
    if (services_.sender) services_.sender->SendKeys(output, true);
}

void Form1::showMessage(const QString& text) {
    // The box takes the focus from the application being typed into; the next
    // key click hands it back.
    if (services_.activation) services_.activation->takeFocus(this);
    services_.messages->MsgBox(text);
}

// close() leads through closeEvent() to Form_Unload(), so the tray icon is removed while the
// window still exists.
void Form1::Command2_Click() {
    RemoveIconTray();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload() {
    if (unloading_) return;
    // Set before any other work, so a further close event that arrives during the steps below
    // returns at once.
    unloading_ = true;
    if (form2_) form2_->closeWithProgram();
    hide();
    // Nothing of the program outlives its keyboard window.
    QCoreApplication::exit(0);
}

// Includes the window manager's frame, unlike width(), and so matches what setOuterSize() takes.
float Form1::outerWidth() const { return static_cast<float>(frameGeometry().width() * tpp_.x); }
float Form1::outerHeight() const { return static_cast<float>(frameGeometry().height() * tpp_.y); }

void Form1::setOuterSize(float widthTwips, float heightTwips) {
    // The frame the window manager adds is outside Qt's own geometry.
    const int frameWidth = frameGeometry().width() - geometry().width();
    const int frameHeight = frameGeometry().height() - geometry().height();
    // resize() sets the size without the frame, so the frame is taken off. With 15 twips per pixel
    // and 10 pixels of frame, 8760 twips gives 584 - 10 = 574.
    const int width = twipsToPixels(widthTwips, tpp_.x) - frameWidth;
    const int height = twipsToPixels(heightTwips, tpp_.y) - frameHeight;
    // If either side comes out at zero or less, the whole request is dropped and the window keeps
    // both its width and height.
    if (width > 0 && height > 0) resize(width, height);
}

// Passes the current outer width back in, so only the height is meant to change.
void Form1::setOuterHeight(float twips) {
    setOuterSize(static_cast<float>(frameGeometry().width() * tpp_.x), twips);
}

QIcon Form1::programIcon() {
    // Drawn on the first call and shared afterwards. Pixmaps need a running QGuiApplication, so
    // the first call must not come before it exists.
    static const QIcon icon = drawProgramIcon();
    return icon;
}

QIcon Form1::drawProgramIcon() {
    // A small keyboard: a rounded body, two rows of keys and a space bar.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 32-unit grid. At size 16, s is 0.5 and the 30 by 18 body
        // becomes 15 by 9 pixels.
        const double s = size / 32.0;
        // The outline never gets thinner than one pixel: size 16 would give 0.5 but uses 1, and
        // size 64 uses 2.
        painter.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s)));
        painter.setBrush(QColor(200, 200, 205));
        painter.drawRoundedRect(QRectF(1 * s, 7 * s, 30 * s, 18 * s), 3 * s, 3 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 70));
        // The sixth key starts at 4 + 5 * 4.2 = 25 and ends at 28, inside the body's right edge at
        // 31. The second row ends at 17.5, which leaves room for the space bar at 19.5.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 6; ++col)
                painter.drawRect(QRectF((4 + col * 4.2) * s, (10 + row * 4.5) * s, 3 * s, 3 * s));
        painter.drawRect(QRectF(9 * s, 19.5 * s, 14 * s, 2.5 * s));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quorvane
