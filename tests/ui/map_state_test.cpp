// SPDX-License-Identifier: GPL-3.0-or-later
// A map that says what it is: the map window's line when the map shown no
// longer matches what would build it, its line naming the entry that left a
// map empty, and the main window's line saying what is loaded.

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>

#include "support/temp_folder.h"
#include "ui/Map.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;

namespace {

QString Stale(ui::TMapForm& map) {
    auto* line = Find<QLabel>(map, "StaleLabel");
    return line->isVisibleTo(&map) ? line->text() : QString();
}

}  // namespace

class MapStateTest : public QObject {
    Q_OBJECT

  private slots:
    void TheMapSaysWhenItNoLongerMatches() {
        struct Case {
            const char* what;
            void (*change)(testing::WindowsSession&);
            QString line;
        };
        const std::vector<Case> cases = {
            {"Distinct regions ticked",
             [](testing::WindowsSession& s) { Click(s.main, "DistinctCheckBox"); },
             "The map no longer matches: the options were changed."},
            {"Both strands ticked",
             [](testing::WindowsSession& s) { Click(s.main, "BothStrandsCheckBox"); },
             "The map no longer matches: the options were changed."},
            {"an entry unchecked",
             [](testing::WindowsSession& s) {
                 auto& model = s.main.Session().ConditionsModel();
                 model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
             },
             "The map no longer matches: the conditions were changed."},
            {"another sequence loaded",
             [](testing::WindowsSession& s) {
                 s.dialogs.fileAnswers.push_back(s.work.File("SEQ/PPCP1.SEQ"));
                 Click(s.main, "ChangeButton");
             },
             "The map no longer matches: the sequence was changed."},
        };
        for (const Case& c : cases) {
            testing::WindowsSession session;
            testing::OpenSample(session);
            ui::TMapForm& map = session.windows.MapForm();
            QCOMPARE(Stale(map), QString());
            Click(session.main, "MapButton");
            QCOMPARE(Stale(map), QString());
            c.change(session);
            QVERIFY2(Stale(map) == c.line, c.what);
            // The next map matches again.
            Click(session.main, "MapButton");
            QVERIFY2(Stale(map).isEmpty(), c.what);
        }
    }

    void AnEmptyMapNamesTheEntryThatEmptiedIt() {
        struct Case {
            std::vector<EnzymeEntry> entries;
            QString line;
        };
        const std::vector<Case> cases = {
            {{{"DraI", "tttaaa", "0", "5000", true}},
             "A site written in lower case matches nothing: tttaaa"},
            {{{"NotI", "GCGGCCGC", "0", "5000", true}}, "NotI has no site in the sequence"},
            {{{"AvaI", "CYCGRG", "0", "0", true}},
             "No fragment of AvaI lies strictly between 0 and 0"},
        };
        for (const Case& c : cases) {
            testing::WindowsSession session;
            testing::OpenSample(session);
            session.main.Session().ConditionsModel().ReplaceEntries(c.entries);
            Click(session.main, "MapButton");
            ui::TMapForm& map = session.windows.MapForm();
            auto* line = Find<QLabel>(map, "PointerLabel");
            QCOMPARE(line->text(), c.line);
            QCOMPARE(map.Table().rowCount(), 0);
            // The pointer's readout takes the line while it is over the
            // picture, and gives it back when it leaves.
            const QPoint over(100, 100);
            testing::MovePointer(*map.Map, over);
            QVERIFY(line->text().startsWith("Position "));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(map.Map, &leave);
            QCOMPARE(line->text(), c.line);
        }
        // A map with regions says nothing of the kind.
        testing::WindowsSession session;
        testing::OpenSample(session);
        Click(session.main, "MapButton");
        QCOMPARE(Find<QLabel>(session.windows.MapForm(), "PointerLabel")->text(), QString());
    }

    void KeysDoWhatTheirButtonsDo() {
        testing::WindowsSession session;
        QVERIFY(QTest::qWaitForWindowExposed(&session.main));
        testing::OpenSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        // Keys go to the active window, as they do on a desktop.
        const auto active = [](QWidget& window) {
            window.activateWindow();
            return QTest::qWaitForWindowActive(&window);
        };
        // F5 builds the map.
        QVERIFY(active(session.main));
        QTest::keyClick(&session.main, Qt::Key_F5);
        QVERIFY(map.isVisible());
        QCOMPARE(map.Table().rowCount(), 2);
        // Escape closes the map window; the map stays.
        QVERIFY(active(map));
        QTest::keyClick(&map, Qt::Key_Escape);
        QVERIFY(!map.isVisible());
        QCOMPARE(map.Table().rowCount(), 2);
        // Ctrl+S saves the list, Ctrl+O opens one, through the file dialogs.
        session.dialogs.fileAnswers.push_back(session.work.File("RFL/SAVED.RFL"));
        QVERIFY(active(session.main));
        QTest::keyClick(&session.main, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(testing::ReadBytes(session.work.File("RFL/SAVED.RFL")),
                 testing::ReadBytes(session.work.File("RFL/PBAD30.RFL")));
        session.dialogs.fileAnswers.push_back(std::nullopt);
        const std::size_t asked = session.dialogs.fileCalls.size();
        QTest::keyClick(&session.main, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(session.dialogs.fileCalls.size(), asked + 1);
        QCOMPARE(session.dialogs.fileCalls.back().kind, ui::FileDialogKind::Open);
        // Delete takes the selected entries out of the list that has the focus.
        auto* list = Find<QTreeView>(session.main, "ListView1");
        list->setFocus();
        list->selectionModel()->select(session.main.Session().ConditionsModel().index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(session.main.Session().Conditions().entries.size(), std::size_t{4});
    }

    void TheMainWindowSaysWhatIsLoaded() {
        testing::WindowsSession session;
        auto* loaded = Find<QLabel>(session.main, "LoadedLabel");
        QCOMPARE(loaded->text(), QString("No sequence loaded"));
        testing::OpenSample(session);
        QCOMPARE(loaded->text(), QString("PBAD30.SEQ: 4923 bp, circular"));
        Click(session.main, "LinearCheckBox");
        QCOMPARE(loaded->text(), QString("PBAD30.SEQ: 4923 bp, linear"));
        // A failed load leaves nothing loaded, and says so.
        testing::WriteBytes(session.work.File("SEQ/BAD.gb"), "LOCUS       broken\n");
        session.dialogs.fileAnswers.push_back(session.work.File("SEQ/BAD.gb"));
        Click(session.main, "ChangeButton");
        QCOMPARE(loaded->text(), QString("No sequence loaded"));
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::MapStateTest)
#include "map_state_test.moc"
