// SPDX-License-Identifier: GPL-3.0-or-later
// The enzyme chooser: reading a catalogue, ordering and marking its rows,
// and handing the marked enzymes to the conditions list.

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "scripted_dialogs.h"
#include "ui/windows.h"
#include "window_driver.h"
#include "work_folder.h"

namespace tessaly {

using testing::Click;
using testing::ClickSection;
using testing::Describe;
using testing::Find;

class ChooserTest : public QObject {
    Q_OBJECT

  private:
    struct Session : testing::WindowsSession {
        ui::TRChoosing& chooser = windows.RChoosing();
        QTreeView* list = Find<QTreeView>(chooser, "ListView1");
        QAbstractItemModel* model = list->model();
    };

    // Opens the chooser from the main window and reads a catalogue into it.
    static void OpenCatalogue(Session& session, const std::string& path) {
        Click(session.main, "AddButton");
        session.dialogs.fileAnswers.push_back(path);
        Click(session.chooser, "ChangeButton");
    }

  private slots:
    void ChoosesFromTheCommonCatalogueIntoTheConditionsList() {
        Session s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.main));
        // The list already holds EcoRI under another letter case.
        s.main.ConditionsModel().ReplaceEntries({{"ECORI", "GAATTC", "5", "9", true}});

        QVERIFY(!s.chooser.isVisible());
        Click(s.main, "AddButton");
        QVERIFY(s.chooser.isVisible());
        QCOMPARE(s.chooser.windowModality(), Qt::ApplicationModal);
        QCOMPARE(s.chooser.windowTitle(), QString("Choosing of Enzymes"));
        QVERIFY(QTest::qWaitForWindowExposed(&s.chooser));
        QCOMPARE(s.model->rowCount(), 0);

        const std::string common = s.work.File("PATTERNS/COMMON.TXT");
        s.dialogs.fileAnswers.push_back(common);
        Click(s.chooser, "ChangeButton");
        QCOMPARE(s.dialogs.fileCalls.size(), std::size_t{1});
        QCOMPARE(Describe(s.dialogs.fileCalls[0]),
                 Describe(ui::FileDialogKind::Open,
                          {"Choosing of Enzyme List", s.main.WorkFolder() + "/PATTERNS", "",
                           "Text Files|*.TXT", "TXT"}));
        QCOMPARE(s.model->rowCount(), 43);
        QCOMPARE(Find<QLineEdit>(s.chooser, "RSetEdit")->text(), QString::fromStdString(common));
        QCOMPARE(testing::ColumnTexts(*s.model, 0).mid(0, 4),
                 QStringList({"AatII", "AccI", "AgeI", "ApaI"}));
        QCOMPARE(testing::ColumnTexts(*s.model, 1).mid(0, 4),
                 QStringList({"GACGTC", "GTMKAC", "ACCGGT", "GGGCCC"}));
        QCOMPARE(testing::CheckedNames(s.chooser.ChooserList()), QStringList());

        // A click on the "Site" heading orders by site, byte by byte; equal
        // sites keep their catalogue order.
        ClickSection(*s.list->header(), 1);
        const ConditionsList& rows = s.chooser.ChooserList();
        QCOMPARE(rows.sortColumn, 1);
        QCOMPARE(rows.entries.size(), std::size_t{43});
        QVERIFY(std::is_sorted(
            rows.entries.begin(), rows.entries.end(),
            [](const EnzymeEntry& a, const EnzymeEntry& b) { return a.site < b.site; }));
        const QStringList names = testing::ColumnTexts(*s.model, 0);
        QCOMPARE(names.mid(0, 3), QStringList({"HindIII", "SspI", "AgeI"}));
        QCOMPARE(names.last(), QString("DraI"));
        QCOMPARE(names.indexOf("XmaI"), names.indexOf("SmaI") + 1);

        // Marks: three through the model, one with the space bar on the
        // current row, as the view's check box takes it.
        for (const char* name : {"EcoRI", "AatII", "BamHI"}) {
            QVERIFY2(testing::SetChecked(*s.model, name, true), name);
        }
        s.list->setCurrentIndex(s.model->index(testing::RowNamed(*s.model, "AccI"), 0));
        QTest::keyClick(s.list, Qt::Key_Space);
        QCOMPARE(testing::CheckedNames(rows), QStringList({"EcoRI", "AatII", "BamHI", "AccI"}));

        // EcoRI is refused as a duplicate; the others follow in the
        // chooser's order, unchecked, with sizes 0.
        Click(s.chooser, "AddButton");
        QVERIFY(!s.chooser.isVisible());
        const QStringList afterAdd{"Yes|ECORI|GAATTC|5|9", "No|AatII|GACGTC|0|0",
                                   "No|BamHI|GGATCC|0|0", "No|AccI|GTMKAC|0|0"};
        QCOMPARE(Describe(s.main.Conditions()), afterAdd);

        // Shown again, the chooser has its rows, order and marks.
        const QStringList chooserRows = Describe(rows);
        Click(s.main, "AddButton");
        QVERIFY(s.chooser.isVisible());
        QCOMPARE(Describe(rows), chooserRows);
        QCOMPARE(Find<QLineEdit>(s.chooser, "RSetEdit")->text(), QString::fromStdString(common));

        // Cancel adds nothing, and the new mark stays for the next showing.
        QVERIFY(testing::SetChecked(*s.model, "ApaI", true));
        Click(s.chooser, "CancelButton");
        QVERIFY(!s.chooser.isVisible());
        QCOMPARE(Describe(s.main.Conditions()), afterAdd);
        Click(s.main, "AddButton");
        QCOMPARE(testing::CheckedNames(rows),
                 QStringList({"EcoRI", "AatII", "BamHI", "ApaI", "AccI"}));

        // A name typed in place counts even when Add is pressed while the
        // cell editor is still open; entries already in the list (whatever
        // their case) are not added twice.
        const int ageRow = testing::RowNamed(*s.model, "AgeI");
        QVERIFY(testing::SetChecked(*s.model, "AgeI", true));
        s.list->edit(s.model->index(ageRow, 0));
        QLineEdit* editor = testing::OpenEditor(*s.list);
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, "-HF");
        Click(s.chooser, "AddButton");
        QVERIFY(!s.chooser.isVisible());
        QCOMPARE(rows.entries[static_cast<std::size_t>(ageRow)].name, std::string("AgeI-HF"));
        QCOMPARE(Describe(s.main.Conditions()),
                 afterAdd + QStringList({"No|AgeI-HF|ACCGGT|0|0", "No|ApaI|GGGCCC|0|0"}));

        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void AFileThatCannotBeOpenedKeepsTheRows() {
        Session s;
        const std::string common = s.work.File("PATTERNS/COMMON.TXT");
        OpenCatalogue(s, common);
        QVERIFY(testing::SetChecked(*s.model, "SmaI", true));
        QVERIFY(testing::SetChecked(*s.model, "XmaI", true));
        const QStringList rows = Describe(s.chooser.ChooserList());

        // The dialog offers the last file's name again, in PATTERNS; the
        // failure is one message.
        const std::string missing = s.work.File("PATTERNS/MISSING.TXT");
        s.dialogs.fileAnswers.push_back(missing);
        Click(s.chooser, "ChangeButton");
        QCOMPARE(s.dialogs.fileCalls.size(), std::size_t{2});
        QCOMPARE(s.dialogs.fileCalls[1].settings.fileName, std::string("COMMON.TXT"));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(s.dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(s.dialogs.errors[0].text, std::string("File not found."));
        QCOMPARE(s.model->rowCount(), 43);
        QCOMPARE(Describe(s.chooser.ChooserList()), rows);
        QVERIFY(s.chooser.isVisible());

        // A cancelled dialog changes nothing either.
        const QString shownFile = Find<QLineEdit>(s.chooser, "RSetEdit")->text();
        s.dialogs.fileAnswers.push_back(std::nullopt);
        Click(s.chooser, "ChangeButton");
        QCOMPARE(s.dialogs.fileCalls[2].settings.fileName, std::string("MISSING.TXT"));
        QCOMPARE(Describe(s.chooser.ChooserList()), rows);
        QCOMPARE(Find<QLineEdit>(s.chooser, "RSetEdit")->text(), shownFile);

        // The kept rows still reach the list.
        Click(s.chooser, "AddButton");
        QCOMPARE(Describe(s.main.Conditions()),
                 QStringList({"No|SmaI|CCCGGG|0|0", "No|XmaI|CCCGGG|0|0"}));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void OrdersNamesAndSitesByUnsignedBytes() {
        Session s;
        // Upper case sorts before lower case, and a byte above 127 last.
        const std::string catalogue =
            "b\r\ngaattc\r\n\xC4\r\n\xE9Z\r\nB\r\nGAATTC\r\na\r\nAAA\r\nA\r\naAA\r\n";
        const std::string path = s.work.File("PATTERNS/BYTES.TXT");
        testing::WriteBytes(path, catalogue);
        OpenCatalogue(s, path);
        QCOMPARE(s.model->rowCount(), 5);

        ClickSection(*s.list->header(), 1);
        QCOMPARE(testing::Names(s.chooser.ChooserList()),
                 QStringList({"a", "B", "A", "b", testing::Text("\xC4")}));
        ClickSection(*s.list->header(), 0);
        QCOMPARE(s.chooser.ChooserList().sortColumn, 0);
        QCOMPARE(testing::Names(s.chooser.ChooserList()),
                 QStringList({"A", "B", "a", "b", testing::Text("\xC4")}));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::ChooserTest)
#include "chooser_test.moc"
