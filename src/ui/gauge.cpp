// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gauge.h"

#include <QPainter>

namespace tessaly::ui {

void Gauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const int span = maximum() - minimum();
    const int filled = span > 0 ? static_cast<int>(static_cast<long long>(inside.width()) *
                                                   (value() - minimum()) / span)
                                : 0;
    const QRect done(inside.left(), inside.top(), filled, inside.height());
    painter.fillRect(inside, Qt::white);
    painter.fillRect(done, Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!isTextVisible()) {
        return;
    }
    const QString label = text();
    painter.setClipRect(inside);
    painter.drawText(inside, Qt::AlignCenter, label);
    painter.setClipRect(done);
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, label);
}

}  // namespace tessaly::ui
