// SPDX-License-Identifier: GPL-3.0-or-later
// Walks through the sample session (load pBAD30, open its conditions, Build
// Map) and saves pictures of the main window, of the map window, of its gel
// view, of the chooser filtered to unique cutters, and of the sample
// mutant's gel read back and located, then of a map gone stale, of an empty
// map saying why, of the plasmid map of pBR322, and of the main window busy
// with a long build, for the documentation. Usage:
// screenshot_tour EXAMPLES_FOLDER OUTPUT_FOLDER

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "files/enzyme_list_file.h"
#include "scripted_dialogs.h"
#include "ui/Map.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/plasmid_view.h"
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
        main.Session().ConditionsModel().index(0, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    main.MapButton->click();
    QTest::qWait(300);

    const QString folder = QString::fromStdString(output);
    bool saved = main.grab().save(folder + "/main-window.png") &&
                 windows.MapForm().grab().save(folder + "/map-window.png");

    // The gel of the same map, then the chooser with the common catalogue
    // filtered to the enzymes that cut pBAD30 once.
    windows.MapForm().RadioButton3->click();
    QTest::qWait(200);
    saved = saved && windows.MapForm().grab().save(folder + "/gel-view.png");
    main.AddButton->click();
    tessaly::ui::TRChoosing& chooser = windows.RChoosing();
    dialogs.fileAnswers.push_back(
        (std::filesystem::current_path() / "PATTERNS/COMMON.TXT").string());
    chooser.ChangeButton->click();
    chooser.CutsFilterBox->setCurrentIndex(1);
    chooser.move(80, 80);
    QTest::qWait(300);
    saved = saved && chooser.grab().save(folder + "/chooser-unique-cutters.png");
    chooser.CancelButton->click();

    // The mutant's gel read back beside the predicted lanes, then Locate:
    // the candidate stretch, with the pointer over it.
    tessaly::ui::TMapForm& map = windows.MapForm();
    map.RadioButton3->click();
    dialogs.fileAnswers.push_back((std::filesystem::current_path() / "GEL/MUTANT.GEL").string());
    map.OpenGelButton->click();
    QTest::qWait(200);
    saved = saved && map.grab().save(folder + "/gel-read-back.png");
    map.LocateButton->click();             // the next digest offered is left unchosen
    const QPoint overCandidate(138, 293);  // position 3600
    QMouseEvent move(QEvent::MouseMove, overCandidate, map.Map->mapToGlobal(overCandidate),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map.Map, &move);
    QTest::qWait(200);
    saved = saved && map.grab().save(folder + "/located.png");

    // The map no longer matching what would build it: Distinct regions
    // ticked after Locate.
    main.DistinctCheckBox->click();
    QTest::qWait(100);
    saved = saved && map.grab().save(folder + "/stale-map.png");
    main.DistinctCheckBox->click();

    // A map left empty, with the entry that emptied it named under it.
    std::vector<tessaly::EnzymeEntry> entries = main.Session().Conditions().entries;
    entries.push_back({"EcoRI", "gaattc", "1000", "5000", true});
    main.Session().ConditionsModel().ReplaceEntries(entries);
    main.MapButton->click();
    QTest::qWait(200);
    saved = saved && map.grab().save(folder + "/empty-map.png");

    // The plasmid map of the annotated pBR322 with a few common enzymes,
    // the pointer on PvuII's site.
    dialogs.fileAnswers.push_back((std::filesystem::current_path() / "SEQ/PBR322.gb").string());
    main.ChangeButton->click();
    dialogs.fileAnswers.push_back((std::filesystem::current_path() / "RFL/PBR322.RFL").string());
    main.OpenRFLButton->click();
    main.MapButton->click();
    map.RadioButton4->click();
    QTest::qWait(200);
    const tessaly::PlasmidLayout& plasmid = map.Plasmid->Layout();
    const tessaly::PicturePoint site =
        plasmid.circle.At(plasmid.circle.AngleOf(2063), plasmid.circle.radius);
    const QPoint overSite(static_cast<int>(site.x), static_cast<int>(site.y));
    QMouseEvent overPvuII(QEvent::MouseMove, overSite, map.Plasmid->mapToGlobal(overSite),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map.Plasmid, &overPvuII);
    QTest::qWait(200);
    saved = saved && map.grab().save(folder + "/plasmid-view.png");
    map.RadioButton1->click();

    // Long work: the written map of the whole catalogue on five million
    // random bases, pictured while it runs; it ends in "Out of memory.".
    std::mt19937 random(5);
    std::string bases(5'000'000, 'A');
    for (char& base : bases) {
        base = "ACGT"[random() % 4];
    }
    const std::string big = (std::filesystem::current_path() / "SEQ/RANDOM5M.SEQ").string();
    std::ofstream(big, std::ios::binary) << bases;
    dialogs.fileAnswers.push_back(big);
    main.ChangeButton->click();
    tessaly::ConditionsList catalogue;
    tessaly::ReadEnzymeList("PATTERNS/REBASE.TXT", catalogue);
    for (tessaly::EnzymeEntry& entry : catalogue.entries) {
        entry = {entry.name, entry.site, "-1", "10000000", true};
    }
    main.Session().ConditionsModel().ReplaceEntries(catalogue.entries);
    main.Work().SetShowAfter(0);  // the line shows at once, so that it is pictured
    QTimer::singleShot(150, [&] { saved = saved && main.grab().save(folder + "/busy.png"); });
    main.MapButton->click();
    const bool outOfMemory =
        dialogs.errors.size() == 1 && dialogs.errors[0].text == "Out of memory.";
    dialogs.errors.clear();
    saved = saved && outOfMemory;
    if (!saved || !dialogs.errors.empty()) {
        std::fputs("screenshot_tour: the pictures could not be made\n", stderr);
        return 1;
    }
    return 0;
}
