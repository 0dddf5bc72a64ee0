/*
 * Turns an edit field's double-click into a signal.
 */
#include "window/double_click_edit.h"

namespace quelbex {

void DoubleClickEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    // Emitted last, so QLineEdit's selection cannot undo a slot's changes.
    emit doubleClicked();
}

}  // namespace quelbex
