// SPDX-License-Identifier: GPL-3.0-or-later
// Walks through the sample session (load pBAD30, open its conditions, Build
// Map) and saves pictures of the main window and of the map window, for the
// documentation. Usage: screenshot_tour EXAMPLES_FOLDER OUTPUT_FOLDER

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <filesystem>

#include "scripted_dialogs.h"
#include "ui/windows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: screenshot_tour EXAMPLES_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    const std::string output = std::filesystem::absolute(argv[2]).string();
    std::filesystem::current_path(argv[1]);

    tessaly::testing::ScriptedDialogs dialogs;
    tessaly::ui::TessalyWindows windows(dialogs);
    tessaly::ui::TKMapping& main = windows.KMapping();
    main.move(40, 40);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fputs("screenshot_tour: the main window did not appear\n", stderr);
        return 1;
    }

    dialogs.fileAnswers.push_back((std::filesystem::current_path() / "SEQ/PBAD30.SEQ").string());
    main.ChangeButton->click();
    dialogs.fileAnswers.push_back((std::filesystem::current_path() / "RFL/PBAD30.RFL").string());
    main.OpenRFLButton->click();
    main.ListView1->selectionModel()->select(
        main.ConditionsModel().index(0, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    main.MapButton->click();
    QTest::qWait(300);

    const bool saved =
        main.grab().save(QString::fromStdString(output + "/main-window.png")) &&
        windows.MapForm().grab().save(QString::fromStdString(output + "/map-window.png"));
    if (!saved || !dialogs.errors.empty()) {
        std::fputs("screenshot_tour: the pictures could not be made\n", stderr);
        return 1;
    }
    return 0;
}
