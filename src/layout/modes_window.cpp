// "Locked" and "Moveable": whether a press on a key, a panel or "Always on Top"
// uses it or drags it across the window's bare background.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRubberBand>

#include "keyboard/keyboard_window.h"
#include "platform/activation.h"

namespace quorvane {

namespace {

void setMovableDragMode(Form1& form, DragMode mode) {
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (FormControl* key = form.keyControl(index)) key->setDragMode(mode);
    for (FormControl* control : {&form.Frame1(), &form.Frame2(), &form.Frame3(), &form.Check1()})
        control->setDragMode(mode);
}

}  // namespace

void Form1::Option2_Click() {
    if (option2_->isChecked()) setMovableDragMode(*this, DragMode::Manual);
}

void Form1::Option3_Click() {
    if (option3_->isChecked()) setMovableDragMode(*this, DragMode::Automatic);
}

void Form1::DragOver(FormControl& source, float X, float Y) { source.Move(X, Y); }

FormControl* Form1::movableControlOf(QObject* watched) {
    for (FormControl* control : {&frame1_, &frame2_, &frame3_, &check1_})
        if (control->widget() == watched) return control;
    if (auto* key = qobject_cast<QWidget*>(watched)) {
        for (int index = 0; index <= kHighestKeyIndex; ++index) {
            FormControl* control = keyControl(index);
            if (control && control->widget() == key) return control;
        }
    }
    return nullptr;
}

void Form1::endDrag() {
    dragging_ = nullptr;
    if (dragOutline_) dragOutline_->hide();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress &&
        (watched == text1_ || watched == text2_ || watched == combo1_->lineEdit())) {
        // Typing into our own boxes needs the focus the window normally refuses.
        if (services_.activation) services_.activation->takeFocus(this);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);

    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!dragging_) {
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        FormControl* control = movableControlOf(watched);
        if (!control || control->dragMode() != DragMode::Automatic || mouse->button() != Qt::LeftButton)
            return false;
        // A press a label or a radio button lets through reaches its panel too;
        // only the panel's bare background drags it.
        if (auto* panel = qobject_cast<QWidget*>(watched);
            panel && panel->childAt(mouse->position().toPoint()) != nullptr)
            return false;
        // Automatic drag mode: the press starts a drag instead of a click.
        dragging_ = control;
        return true;
    }

    if (type == QEvent::MouseMove) {
        const QPoint at = client_->mapFromGlobal(mouse->globalPosition().toPoint());
        const QWidget* under = client_->childAt(at);
        const bool overBackground = client_->rect().contains(at) && under == nullptr;
        if (overBackground) {
            DragOver(*dragging_, static_cast<float>(at.x() * tpp_.x), static_cast<float>(at.y() * tpp_.y));
        }
        if (dragOutline_) {
            // The outline shows where the element would land; it moves only over bare background.
            dragOutline_->setGeometry(QRect(at, dragging_->widget()->size()));
            dragOutline_->show();
            dragOutline_->raise();
        }
    } else if (type == QEvent::MouseButtonRelease) {
        endDrag();
    }
    return true;
}

}  // namespace quorvane
