// Failures inside handlers: one message box each, and the windows as the
// failing handler left them.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "ui/windows.h"
#include "scripted_dialogs.h"
#include "work_folder.h"

namespace tessaly {

class ErrorPathTest : public QObject {
    Q_OBJECT

private:
    static void Click(QWidget& window, const char* button) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(button), Qt::LeftButton);
    }

private slots:
    void ABadSizeShowsOneMessageAndLeavesTheMapWindowAsItWas() {
        testing::WorkFolderCopy work;
        testing::ScriptedDialogs dialogs;
        ui::TessalyWindows windows(dialogs);
        windows.KMapping().show();
        dialogs.fileAnswers.push_back(work.File("SEQ/PBAD30.SEQ"));
        Click(windows.KMapping(), "ChangeButton");
        dialogs.fileAnswers.push_back(work.File("RFL/PBAD30.RFL"));
        Click(windows.KMapping(), "OpenRFLButton");
        Click(windows.KMapping(), "MapButton");
        const QImage before = windows.MapForm().Picture();
        windows.MapForm().hide();

        auto entries = windows.KMapping().Conditions().entries;
        entries[1].maxSize = "abc";
        entries[1].checked = true;
        windows.KMapping().ConditionsModel().ReplaceEntries(entries);
        Click(windows.KMapping(), "MapButton");

        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(dialogs.errors[0].text, std::string("'abc' is not a valid integer value."));
        QVERIFY(!windows.MapForm().isVisible());
        QCOMPARE(windows.MapForm().Table().rowCount(), 2);
        QCOMPARE(windows.MapForm().Picture(), before);

        // The windows stay usable: ordering by name still works.
        windows.KMapping().ListView1ColumnClick(0);
        QCOMPARE(windows.KMapping().Conditions().entries[0].name, std::string("AvaI"));
        // Ordering by a size column meets the bad text and moves nothing.
        const auto ordered = windows.KMapping().Conditions().entries;
        windows.Errors().Run(nullptr, [&] { windows.KMapping().ListView1ColumnClick(3); });
        QCOMPARE(dialogs.errors.size(), std::size_t{2});
        QVERIFY(windows.KMapping().Conditions().entries == ordered);
    }

    void NoSequenceFillsTheTableThenFailsTheDrawing() {
        testing::WorkFolderCopy work;
        testing::ScriptedDialogs dialogs;
        ui::TessalyWindows windows(dialogs);
        windows.KMapping().show();
        Click(windows.KMapping(), "MapButton");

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
        testing::WorkFolderCopy work;
        testing::ScriptedDialogs dialogs;
        ui::TessalyWindows windows(dialogs);
        windows.KMapping().ConditionsModel().ReplaceEntries({{"Mine", "GAATTC", "1", "2", true}});
        dialogs.fileAnswers.push_back(work.File("RFL/TYPO.RFL"));
        Click(windows.KMapping(), "OpenRFLButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].text, std::string("File not found."));
        QCOMPARE(windows.KMapping().Conditions().entries.size(), std::size_t{1});
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::ErrorPathTest)
#include "error_path_test.moc"
