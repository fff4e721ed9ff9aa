#pragma once

#include <Qt>

class QWidget;

// Keyboard habits of every window's buttons, as the operators know them: a
// form's buttons are never its default button (Enter belongs to its grid,
// list or entry line), so Qt alone gives Enter on a focused button no
// meaning. Once the application exists, Enter on the main keyboard or the
// keypad presses a push or tool button that has the focus, as Space does,
// when the button and the window's own key handlers leave the key unused:
// once, as the key comes up on the button it went down on. An Enter held
// down from another control (a field that moves the focus on) presses
// nothing. Nothing has to be installed form by form.

// Gives a control the focus as a key would, so that its focus mark shows:
// for a form that moves the operator on by Enter or after his last entry.
// Qt marks the focus only for a window whose focus moved by a key it handled
// itself (Tab), never for a focus given by code. A window not shown yet (a
// form's load) shows the mark once it is, if the control still has its focus.
void focusFromKeyboard(QWidget& widget, Qt::FocusReason reason = Qt::TabFocusReason);
