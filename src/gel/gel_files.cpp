// SPDX-License-Identifier: GPL-3.0-or-later
#include "gel/gel_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QSvgGenerator>
#include <cstdio>

#include "domain/error.h"
#include "gel/gel_painter.h"
#include "gel/image_png.h"

namespace tessaly {

struct GelRenderer::Gui {
    int argc = 1;
    char name[12] = "tessaly-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;

    Gui() {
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
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
};

GelRenderer::GelRenderer() : gui_(std::make_unique<Gui>()) {}
GelRenderer::~GelRenderer() = default;

std::string GelRenderer::Png(const std::vector<GelLane>& lanes, const GelLayout& layout) const {
    const QImage image = GelImage(lanes, layout);
    if (image.isNull()) {
        throw Error("The gel picture could not be made");
    }
    return EncodePng(image);
}

std::string GelRenderer::Svg(const std::vector<GelLane>& lanes, const GelLayout& layout) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(layout.width, layout.height));
    generator.setViewBox(QRect(0, 0, layout.width, layout.height));
    generator.setTitle("Virtual gel");
    QPainter painter;
    if (!painter.begin(&generator)) {
        throw Error("The gel drawing could not be made");
    }
    PaintGel(painter, lanes, layout);
    painter.end();
    return bytes.toStdString();
}

}  // namespace tessaly
