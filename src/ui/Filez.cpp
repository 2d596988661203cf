// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Filez.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

#include "ui/gauge.h"

namespace tessaly::ui {

namespace {

constexpr int kClientWidth = 483;
constexpr int kClientHeight = 72;
constexpr int kMargin = 1;
constexpr int kGaugeWidth = 457;
constexpr int kGaugeHeight = 17;

}  // namespace

TFileForm::TFileForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("FileForm");
    setWindowTitle("Reading of File");
    setFixedSize(kClientWidth + 2 * kMargin, kClientHeight + 2 * kMargin);
    ProgressGauge = new Gauge(this);
    ProgressGauge->setObjectName("ProgressGauge");
    ProgressGauge->setGeometry((width() - kGaugeWidth) / 2, height() - kGaugeHeight - 12,
                               kGaugeWidth, kGaugeHeight);
    // The gauge always runs 0..100 and is handed the percentage itself: a bar
    // with maximum 0 would show a busy animation instead of 0%.
    ProgressGauge->setRange(0, 100);
    ProgressGauge->setValue(0);
    ProgressGauge->setFormat("%v%");
    ProgressGauge->setTextVisible(true);
    ProgressGauge->setAlignment(Qt::AlignCenter);
}

void TFileForm::Start() {
    maximum_ = 0;
    progress_ = 0;
    ShowPercentage();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    show();
    inputBlocker_.Install();
}

void TFileForm::SetMaximum(int32_t maximum) {
    maximum_ = maximum;
    ShowPercentage();
}

void TFileForm::PumpEvents() {
    // Input is let through to the blocker, which drops it; held back, it
    // would all run once the load ends.
    QCoreApplication::processEvents();
}

void TFileForm::Step() {
    if (progress_ < maximum_) {
        ++progress_;
    }
    ShowPercentage();
}

void TFileForm::Finish() {
    // What waits in the queue was made during the load: it goes too.
    QCoreApplication::processEvents();
    inputBlocker_.Remove();
    hide();
}

void TFileForm::ShowPercentage() {
    ProgressGauge->setValue(ProgressPercentage(progress_, maximum_));
}

}  // namespace tessaly::ui
