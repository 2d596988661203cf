// SPDX-License-Identifier: GPL-3.0-or-later
// Failures inside handlers: one message box each, and the windows as the
// failing handler left them.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <new>

#include "window_driver.h"

namespace tessaly {

using testing::Click;

class ErrorPathTest : public QObject {
    Q_OBJECT

  private:
    // Builds the sample map, hides the map window and returns its picture,
    // so that a failing build can be seen to leave both as they were.
    static QImage MapTheSampleAndHideTheMap(testing::WindowsSession& session) {
        auto& [work, dialogs, windows, main] = session;
        dialogs.fileAnswers.push_back(work.File("SEQ/PBAD30.SEQ"));
        Click(main, "ChangeButton");
        dialogs.fileAnswers.push_back(work.File("RFL/PBAD30.RFL"));
        Click(main, "OpenRFLButton");
        Click(main, "MapButton");
        windows.MapForm().hide();
        return windows.MapForm().Picture();
    }

  private slots:
    void ABadSizeShowsOneMessageAndLeavesTheMapWindowAsItWas() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        const QImage before = MapTheSampleAndHideTheMap(session);

        auto entries = main.Session().Conditions().entries;
        entries[1].maxSize = "abc";
        entries[1].checked = true;
        main.Session().ConditionsModel().ReplaceEntries(entries);
        Click(main, "MapButton");

        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(dialogs.errors[0].text, std::string("'abc' is not a valid integer value."));
        QVERIFY(!windows.MapForm().isVisible());
        QCOMPARE(windows.MapForm().Table().rowCount(), 2);
        QCOMPARE(windows.MapForm().Picture(), before);

        // The windows stay usable: ordering by name still works.
        main.ListView1ColumnClick(0);
        QCOMPARE(main.Session().Conditions().entries[0].name, std::string("AvaI"));
        // Ordering by a size column meets the bad text and moves nothing.
        const auto ordered = main.Session().Conditions().entries;
        windows.Errors().Run(nullptr, [&main = main] { main.ListView1ColumnClick(3); });
        QCOMPARE(dialogs.errors.size(), std::size_t{2});
        QVERIFY(main.Session().Conditions().entries == ordered);
    }

    void AMapBeyondTheMemoryBudgetShowsOutOfMemoryAndLeavesTheMapWindowAsItWas() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        const QImage before = MapTheSampleAndHideTheMap(session);
        const auto conditions = main.Session().Conditions().entries;

        // The first step alone holds the whole sequence and DraI's fragments.
        main.SetMapMemoryBudget([] { return uint64_t{16}; });
        Click(main, "MapButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].text, std::string("Out of memory."));
        QVERIFY(!windows.MapForm().isVisible());
        QCOMPARE(windows.MapForm().Table().rowCount(), 2);
        QCOMPARE(windows.MapForm().Picture(), before);
        QCOMPARE(main.Session().LoadedSequence().size(), std::size_t{4923});
        QVERIFY(main.Session().Conditions().entries == conditions);
    }

    void NoSequenceFillsTheTableThenFailsTheDrawing() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        Click(main, "MapButton");

        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].text, std::string("Floating point division by zero."));
        ui::TMapForm& map = windows.MapForm();
        QVERIFY(map.isVisible());
        QCOMPARE(map.Table().rowCount(), 1);
        QCOMPARE(map.Table().index(0, 2).data().toString(), QString("0"));
        QVERIFY(map.Picture().isNull());
        QVERIFY(!map.findChild<QRadioButton*>("RadioButton1")->isChecked());
    }

    void AMissingConditionsFileKeepsTheUnsavedList() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        main.Session().ConditionsModel().ReplaceEntries({{"Mine", "GAATTC", "1", "2", true}});
        dialogs.fileAnswers.push_back(work.File("RFL/TYPO.RFL"));
        Click(main, "OpenRFLButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].text, std::string("File not found."));
        QCOMPARE(main.Session().Conditions().entries.size(), std::size_t{1});
    }

    // What the loader and the readers throw when memory runs out (their own
    // tests make it happen under an address-space limit) reaches the user
    // as the one text promised for it.
    void ExhaustedMemoryShowsOutOfMemory() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        windows.Errors().Run(&main, [] { throw std::bad_alloc(); });
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(dialogs.errors[0].text, std::string("Out of memory."));
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::ErrorPathTest)
#include "error_path_test.moc"
