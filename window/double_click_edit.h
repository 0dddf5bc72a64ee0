// An edit field that reports a double-click, which QLineEdit keeps to itself (it selects a word).
#pragma once

#include <QLineEdit>

namespace quelbex {

class DoubleClickEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace quelbex
