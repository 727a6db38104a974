// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/sizing_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "keyboard/layout_keys.h"
#include "layout/key_selector.h"
#include "layout/layout_elements.h"
#include "layout/size_value.h"
#include "platform/qt_text.h"

namespace quorvane {
namespace {

// Lets the user size, show or hide on-screen keys picked by name from an editable list. A text
// change in either size box runs applySizeStep, which resolves the list's text to a selection and
// sizes the control or controls it stands for. Set runs both size steps again and then applies
// Show or Hide to the selection. The list starts without entries until fillKeySelector runs.
constexpr auto kSelectAKey = "Please Select a Key";
constexpr auto kMustBeNumeric = "The value entered must be numberic";
// Has to be numeric and within the accepted range: applySizeStep writes it into the box, and that
// change runs the step again with this text.
constexpr auto kResetSize = "375";

KeySelection currentSelection(const QComboBox* selector) {
    return ResolveKeySelection(selector->currentText().toStdString());
}

// A size the control cannot take is skipped silently.
void setSize(PlacedWidget& control, bool height, std::optional<float> value) {
    // Covers text that gave no number as well as numbers out of range: "-5" parses but is refused,
    // while "0" and "491505" pass.
    if (!value || !isAcceptableSize(*value)) return;
    height ? control.setHeight(*value) : control.setWidth(*value);
}

// The key's control, the table's or one of the keys it lacks.
PlacedWidget* keyControl(KeyPad& keys, KeyIndex index) {
    if (const auto position = extraKeyPosition(index)) return &keys.extraControl(*position);
    return keys.control(index);
}

// An extra key hidden stays hidden whatever the layout does; shown, it shows
// while the layout or the arrangement wants it.
void showKey(KeyPad& keys, KeyIndex index, bool show) {
    if (const auto position = extraKeyPosition(index)) {
        keys.setExtraKeyHiddenByUser(*position, !show);
    } else if (PlacedWidget* key = keys.control(index)) {
        key->setVisible(show);
    }
}

}  // namespace

// `elements` is kept by reference, so it must outlive the panel.
SizingPanel::SizingPanel(QWidget* area, TwipsPerPixel tpp, const LayoutElements& elements,
                         std::function<void(const QString&)> showMessage, std::function<void()> takeFocus)
    : QObject(area),
      elements_(elements),
      showMessage_(std::move(showMessage)),
      takeFocus_(std::move(takeFocus)),
      panel_(area, tpp, 4560, 3000, 2655, 1095) {
    QWidget* panel = panel_.widget();
    // Positions and sizes are in twips. At 15 twips a pixel, a box of 615 by 285 comes out 41
    // pixels wide and 19 high.
    auto place = [this](QWidget* widget, float left, float top, float width, float height) {
        panel_.place(widget, left, top, width, height);
    };

    for (const auto& [caption, left, width, height] :
         {std::tuple{"Height", 120.f, 615.f, 375.f}, std::tuple{"Width", 840.f, 495.f, 255.f},
          std::tuple{"Key to Size", 1560.f, 855.f, 255.f}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(label, left, 240, width, height);
    }
    heightBox_ = new QLineEdit(QStringLiteral("375"), panel);
    widthBox_ = new QLineEdit(QStringLiteral("375"), panel);
    keySelector_ = new QComboBox(panel);
    keySelector_->setEditable(true);
    // Pressing Enter on typed text must not add it to the list of keys.
    keySelector_->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is taken as typed: inline completion would turn "A" into "ALL".
    keySelector_->setCompleter(nullptr);
    keySelector_->setMaxVisibleItems(20);
    place(heightBox_, 120, 480, 615, 285);
    place(widthBox_, 840, 480, 615, 285);
    place(keySelector_, 1560, 480, 975, 315);
    showOption_ = new QRadioButton(QStringLiteral("Show"), panel);
    hideOption_ = new QRadioButton(QStringLiteral("Hide"), panel);
    // Radio buttons with the same parent exclude each other, so ticking one clears the other.
    showOption_->setChecked(true);
    place(showOption_, 120, 840, 735, 195);
    place(hideOption_, 840, 840, 735, 195);
    setButton_ = new QPushButton(QStringLiteral("Set"), panel);
    place(setButton_, 1560, 840, 975, 195);

    for (QWidget* widget :
         {static_cast<QWidget*>(showOption_), static_cast<QWidget*>(hideOption_), static_cast<QWidget*>(setButton_)})
        widget->setFocusPolicy(Qt::NoFocus);
    // The text boxes take the focus only when clicked, then hand it back on the next key click.
    for (QWidget* widget : {static_cast<QWidget*>(heightBox_), static_cast<QWidget*>(widthBox_),
                            static_cast<QWidget*>(keySelector_->lineEdit())})
        widget->installEventFilter(this);

    // Connected last, after the boxes have their starting "375", so building the panel neither
    // sizes a key nor shows a message.
    connect(setButton_, &QPushButton::clicked, this, [this] { onSetClicked(); });
    connect(heightBox_, &QLineEdit::textChanged, this, [this] { onHeightChanged(); });
    connect(widthBox_, &QLineEdit::textChanged, this, [this] { onWidthChanged(); });
}

bool SizingPanel::eventFilter(QObject* watched, QEvent* event) {
    // Typing into our own boxes needs the focus the window normally refuses.
    if (event->type() == QEvent::MouseButtonPress && takeFocus_) takeFocus_();
    // The base filter returns false, so the press still reaches the box and places the cursor
    // there.
    return QObject::eventFilter(watched, event);
}

// Entries are added to what the list already holds, so a second call would list each key twice.
void SizingPanel::fillKeySelector() {
    for (const std::string_view entry : selectorEntries()) keySelector_->addItem(toQString(entry));
    // Nothing is chosen at start.
    keySelector_->setCurrentIndex(-1);
    // An empty text is what applySizeStep takes to mean that no key is chosen.
    keySelector_->setEditText(QString());
}

void SizingPanel::applySizeStep(QLineEdit* box, bool height) {
    if (keySelector_->currentText().trimmed().isEmpty()) {
        showMessage_(QString::fromUtf8(kSelectAKey));
        return;
    }
    const KeySelection selection = currentSelection(keySelector_);
    auto boxValue = [box] { return sizeFromText(box->text().toStdString()); };
    PlacedWidget& keysOnlyButton = *elements_.keysOnlyButton;
    switch (selection.kind) {
    case KeySelection::Kind::KeysOnlyButton: setSize(keysOnlyButton, height, boxValue()); break;
    case KeySelection::Kind::AllKeys:
        forEachKeyWithEvents(*elements_.keys, kAllKeysPassEnd,
                             [&](PlacedWidget& key, int) { setSize(key, height, boxValue()); });
        for (std::size_t i = 0; i < kExtraKeyCount; ++i) setSize(elements_.keys->extraControl(i), height, boxValue());
        setSize(keysOnlyButton, height, boxValue());
        break;
    case KeySelection::Kind::OneKey:
        if (isNumeric(box->text().toStdString())) {
            if (PlacedWidget* key = keyControl(*elements_.keys, selection.index)) setSize(*key, height, boxValue());
        } else {
            showMessage_(QString::fromUtf8(kMustBeNumeric));
            // Changing the text runs this step again, which sizes the key to 375.
            box->setText(QString::fromUtf8(kResetSize));
        }
        break;
    case KeySelection::Kind::NoKey: break;
    }
}

void SizingPanel::onHeightChanged() { applySizeStep(heightBox_, true); }

void SizingPanel::onWidthChanged() { applySizeStep(widthBox_, false); }

void SizingPanel::onSetClicked() {
    onHeightChanged();
    onWidthChanged();
    const KeySelection selection = currentSelection(keySelector_);
    const bool show = showOption_->isChecked();
    switch (selection.kind) {
    case KeySelection::Kind::KeysOnlyButton: elements_.keysOnlyButton->setVisible(show); break;
    case KeySelection::Kind::AllKeys:
        forEachKeyWithEvents(*elements_.keys, kAllKeysPassEnd,
                             [show](PlacedWidget& key, int) { key.setVisible(show); });
        for (std::size_t i = 0; i < kExtraKeyCount; ++i) elements_.keys->setExtraKeyHiddenByUser(i, !show);
        elements_.keysOnlyButton->setVisible(show);
        break;
    case KeySelection::Kind::OneKey: showKey(*elements_.keys, selection.index, show); break;
    case KeySelection::Kind::NoKey: break;
    }
}

void SizingPanel::setTwipsPerPixel(TwipsPerPixel tpp) { panel_.setTwipsPerPixel(tpp); }

}  // namespace quorvane
