// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtGlobal>
#include <cstdio>

#include "app/tessaly_application.h"
#include "ui/qt_user_dialogs.h"
#include "ui/windows.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs(
            "tessaly: no display found; run it under a desktop session, with xvfb-run, or with "
            "QT_QPA_PLATFORM=offscreen\n",
            stderr);
        return 1;
    }
    tessaly::TessalyApplication application(argc, argv);
    tessaly::ui::QtUserDialogs dialogs;
    tessaly::ui::TessalyWindows windows(dialogs);
    application.SetErrorReporter(&windows.Errors());
    windows.KMapping().show();
    return application.exec();
}
