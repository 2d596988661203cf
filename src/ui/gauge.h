// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProgressBar>

namespace tessaly::ui {

// A progress bar drawn as a plain gauge, whatever the style: black filling
// growing from the left over white, a thin black frame, and the percentage
// in the middle, white over the filling and black over the rest.
class Gauge : public QProgressBar {
    Q_OBJECT

  public:
    using QProgressBar::QProgressBar;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessaly::ui
