#pragma once
// Applying the keys-only shape to the keyboard window, and taking it off again.

namespace quorvane {

class Form1;
class WindowSystem;

void SetControlsRegion(Form1& form, WindowSystem& windowSystem);
void SetFullRegion(Form1& form, WindowSystem& windowSystem);

}  // namespace quorvane
