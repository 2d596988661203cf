// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tessaly::ui {

// While installed on the application, drops every click, key, wheel turn,
// touch, file drop and the user's closing of a window, to every window:
// input made while a sequence loads or long work runs is thrown away rather
// than held back and run against what the work leaves.
class InputBlocker : public QObject {
    Q_OBJECT

  public:
    // Installs itself on the running application, if there is one.
    void Install();
    void Remove();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool installed_ = false;
};

}  // namespace tessaly::ui
