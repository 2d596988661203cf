// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gel_run_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <string>

#include "files/ladder_file.h"
#include "ui/controls.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

constexpr int kWidth = 80;

int IndexOfName(const std::vector<Ladder>& ladders, const std::string& name) {
    const Ladder* found = LadderNamed(ladders, name);
    return found == nullptr ? -1 : static_cast<int>(found - ladders.data());
}

}  // namespace

GelRunControls::GelRunControls(QWidget* parent) : QWidget(parent) {
    setObjectName("GelRunControls");
    QLabel* ladderLabel = NamedLabel(this, "LadderLabel", "La&dder:");
    ladderLabel->setGeometry(0, 0, kWidth, 16);
    LadderBox = new QComboBox(this);
    LadderBox->setObjectName("LadderBox");
    LadderBox->setToolTip("The size ladder run beside the digests");
    LadderBox->setGeometry(0, 16, kWidth, 22);
    // The list shows long names whole, though the box is narrow.
    LadderBox->view()->setMinimumWidth(160);
    ladderLabel->setBuddy(LadderBox);
    QLabel* agaroseLabel = NamedLabel(this, "AgaroseLabel", "Aga&rose %:");
    agaroseLabel->setGeometry(0, 42, kWidth, 16);
    AgaroseBox = new QDoubleSpinBox(this);
    AgaroseBox->setObjectName("AgaroseBox");
    AgaroseBox->setToolTip(
        "The gel's agarose percentage: it sets where bands run and the sizes it resolves");
    AgaroseBox->setGeometry(0, 58, kWidth, 22);
    AgaroseBox->setDecimals(1);
    AgaroseBox->setRange(kLeastAgarose, kMostAgarose);
    AgaroseBox->setSingleStep(0.1);
    AgaroseBox->setValue(kDefaultAgarose);
    agaroseLabel->setBuddy(AgaroseBox);
    resize(kWidth, 80);
    SetLadders(ShippedLadders());
    connect(LadderBox, &QComboBox::currentIndexChanged, this, &GelRunControls::Changed);
    connect(AgaroseBox, &QDoubleSpinBox::valueChanged, this, &GelRunControls::Changed);
}

void GelRunControls::SetLadders(std::vector<Ladder> ladders) {
    const std::string chosen = ladders_.empty() ? kDefaultLadderName : ChosenLadder().name;
    ladders_ = std::move(ladders);
    const QSignalBlocker quiet(LadderBox);
    LadderBox->clear();
    for (const Ladder& ladder : ladders_) {
        LadderBox->addItem(ToQt(ladder.name));
    }
    const int index = IndexOfName(ladders_, chosen);
    LadderBox->setCurrentIndex(index >= 0 ? index : IndexOfName(ladders_, kDefaultLadderName));
}

const Ladder& GelRunControls::ChosenLadder() const {
    const int index = std::max(LadderBox->currentIndex(), 0);
    return ladders_.at(static_cast<std::size_t>(index));
}

GelRun GelRunControls::Run() const {
    return {.agarose = AgaroseBox->value(), .toleranceMillipercent = 0};
}

}  // namespace tessaly::ui
