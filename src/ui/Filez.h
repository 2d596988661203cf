// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "domain/progress_sink.h"
#include "ui/input_blocker.h"

class QProgressBar;

namespace tessaly::ui {

// The progress window shown while a sequence is read: frameless, centred,
// one gauge that writes its percentage. While it is up, user input to every
// window is dropped, so that no command runs against a half-read sequence,
// nor later against what the load left; repainting goes on.
class TFileForm : public QWidget, public ProgressSink {
    Q_OBJECT

  public:
    TFileForm();

    void Start() override;
    void SetMaximum(int32_t maximum) override;
    void PumpEvents() override;
    void Step() override;
    void Finish() override;

    QProgressBar* ProgressGauge;

  private:
    void ShowPercentage();

    int32_t maximum_ = 0;
    int32_t progress_ = 0;
    InputBlocker inputBlocker_;
};

}  // namespace tessaly::ui
