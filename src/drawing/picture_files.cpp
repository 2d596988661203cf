// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QSvgGenerator>
#include <cstdio>

#include "domain/error.h"

namespace tessaly {

OffscreenGui::OffscreenGui() {
    if (QGuiApplication::instance() != nullptr) {
        return;  // a program with windows already has one
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's notes about the desktop it runs on mean nothing to a command
    // that only draws; its failures reach the user as errors.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() = default;

std::string SvgOf(int width, int height, const char* title,
                  const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator)) {
        throw Error(std::string("The drawing \"") + title + "\" could not be made");
    }
    paint(painter);
    painter.end();
    return bytes.toStdString();
}

}  // namespace tessaly
