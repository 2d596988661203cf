// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "analysis/gel_layout.h"
#include "domain/ladder.h"

class QComboBox;
class QDoubleSpinBox;

namespace tessaly::ui {

// How the gel is run, as the map window's boxes set it: the ladder beside
// the digests and the agarose percentage. Tells of every change the user
// makes with Changed.
class GelRunControls : public QWidget {
    Q_OBJECT

  public:
    explicit GelRunControls(QWidget* parent);

    // The ladders the box offers, in order; the one chosen stays chosen when
    // it is among them (its name, letter case ignored), else the default.
    void SetLadders(std::vector<Ladder> ladders);
    const Ladder& ChosenLadder() const;
    GelRun Run() const;

    QComboBox* LadderBox;
    QDoubleSpinBox* AgaroseBox;

  signals:
    void Changed();

  private:
    std::vector<Ladder> ladders_;
};

}  // namespace tessaly::ui
