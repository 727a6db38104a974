// The configuration panel: the "Key to Size" list, the live Height and Width
// boxes, and "Set" with Show or Hide.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "keyboard/keyboard_window.h"
#include "layout/key_selector.h"
#include "layout/size_value.h"
#include "platform/message_box.h"

namespace quorvane {
namespace {

// Gives the keyboard window its live sizing of keys and its Show or Hide command. SetConFiguration
// fills the list, the two text-change handlers pass their box to applySizeStep, and
// Command12_Click repeats both before it sets visibility. They share the list's current text,
// which is resolved afresh by each of them.
constexpr auto kSelectAKey = "Please Select a Key";
constexpr auto kMustBeNumeric = "The value entered must be numberic";
constexpr auto kResetSize = "375";

KeySelection currentSelection(const QComboBox* selector) {
    return ResolveKeySelection(selector->currentText().toStdString());
}

// A size the control cannot take is skipped silently.
void setSize(FormControl& control, bool height, std::optional<float> value) {
    // Zero is accepted, and so is 491505 itself; a missing, negative or larger value leaves the
    // control alone.
    if (!value || !isAcceptableSize(*value)) return;
    height ? control.setHeight(*value) : control.setWidth(*value);
}

}  // namespace

void Form1::SetConFiguration() {
    option2_->setChecked(true);
    for (const std::string_view entry : selectorEntries())
        combo1_->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    // Nothing is chosen at start.
    combo1_->setCurrentIndex(-1);
    // Leaves the blank text that applySizeStep checks for before it resolves a key.
    combo1_->setEditText(QString());
}

void Form1::applySizeStep(QLineEdit* box, bool height) {
    if (combo1_->currentText().trimmed().isEmpty()) {
        showMessage(QString::fromUtf8(kSelectAKey));
        return;
    }
    const KeySelection selection = currentSelection(combo1_);
    // Evaluated per key, so text typed while DoEvents runs takes effect on the keys still to come.
    auto boxValue = [box] { return sizeFromText(box->text().toStdString()); };
    switch (selection.kind) {
    case KeySelection::Kind::KeysOnlyButton:
        setSize(command19_, height, boxValue());
        break;
    case KeySelection::Kind::AllKeys:
        // The end index is included, and indexes without a control give null and are passed over.
        for (int index = 0; index <= kAllKeysPassEnd; ++index) {
            // Events run before the lookup, so no key pointer is held across them.
            DoEvents();
            if (FormControl* key = keyControl(index)) setSize(*key, height, boxValue());
        }
        setSize(command19_, height, boxValue());
        break;
    case KeySelection::Kind::OneKey:
        // Tests the form of the text, not its range: "-5" is numeric, so it brings no message and
        // no change.
        if (isNumeric(box->text().toStdString())) {
            setSize(*keyControl(selection.index), height, boxValue());
        } else {
            showMessage(QString::fromUtf8(kMustBeNumeric));
            // Changing the text runs this step again, which sizes the key to 375.
            box->setText(QString::fromUtf8(kResetSize));
        }
        break;
    case KeySelection::Kind::NoKey:
        break;
    }
}

void Form1::Text1_Change() { applySizeStep(text1_, true); }
void Form1::Text2_Change() { applySizeStep(text2_, false); }

void Form1::Command12_Click() {
    Text1_Change();
    Text2_Change();
    const KeySelection selection = currentSelection(combo1_);
    // Fixed before the loop, so events handled between keys cannot leave the pass half shown and
    // half hidden.
    const bool show = option4_->isChecked();
    switch (selection.kind) {
    case KeySelection::Kind::KeysOnlyButton:
        command19_.setVisible(show);
        break;
    case KeySelection::Kind::AllKeys:
        for (int index = 0; index <= kAllKeysPassEnd; ++index) {
            DoEvents();
            if (FormControl* key = keyControl(index)) key->setVisible(show);
        }
        command19_.setVisible(show);
        break;
    case KeySelection::Kind::OneKey:
        keyControl(selection.index)->setVisible(show);
        break;
    case KeySelection::Kind::NoKey:
        break;
    }
}

}  // namespace quorvane
