// SPDX-License-Identifier: GPL-3.0-or-later
// The enzyme chooser: reading a catalogue, ordering and marking its rows,
// and handing the marked enzymes to the conditions list.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "analysis/site_finder.h"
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
        s.main.Session().ConditionsModel().ReplaceEntries({{"ECORI", "GAATTC", "5", "9", true}});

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
                          {"Choosing of Enzyme List", s.main.Session().WorkFolder() + "/PATTERNS",
                           "", "Text Files|*.TXT", "TXT"}));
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
        QCOMPARE(Describe(s.main.Session().Conditions()), afterAdd);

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
        QCOMPARE(Describe(s.main.Session().Conditions()), afterAdd);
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
        QCOMPARE(Describe(s.main.Session().Conditions()),
                 afterAdd + QStringList({"No|AgeI-HF|ACCGGT|0|0", "No|ApaI|GGGCCC|0|0"}));

        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheCutsColumnCountsSitesAndItsFilterOnlyHidesRows() {
        Session s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.main));
        auto* filter = Find<QComboBox>(s.chooser, "CutsFilterBox");
        QCOMPARE(s.model->headerData(2, Qt::Horizontal).toString(), QString("Cuts"));
        QStringList choices;
        for (int i = 0; i < filter->count(); ++i) {
            choices.append(filter->itemText(i));
        }
        QCOMPARE(choices,
                 QStringList({"All", "Cut once", "Cut twice", "Cut 1 to 3 times", "Do not cut"}));
        // No sequence yet: nothing to count, nothing to filter by.
        OpenCatalogue(s, s.work.File("PATTERNS/COMMON.TXT"));
        QCOMPARE(s.model->index(0, 2).data().toString(), QString());
        QVERIFY(!filter->isEnabled());

        s.dialogs.fileAnswers.push_back(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        QVERIFY(filter->isEnabled());
        const Sequence& sequence = s.main.Session().LoadedSequence();
        const auto countOf = [&sequence](const EnzymeEntry& entry, const DigestOptions& digest) {
            PositionTable table;
            FindSites(entry.site, sequence, nullptr, table, digest);
            return table.Count();
        };
        const ConditionsList& rows = s.chooser.ChooserList();
        for (std::size_t row = 0; row < rows.entries.size(); ++row) {
            QCOMPARE(s.model->index(static_cast<int>(row), 2).data().toString(),
                     QString::number(countOf(rows.entries[row], {})));
        }
        // The strands box has the counts made again.
        Find<QCheckBox>(s.main, "BothStrandsCheckBox")->setChecked(true);
        for (std::size_t row = 0; row < rows.entries.size(); ++row) {
            QCOMPARE(s.model->index(static_cast<int>(row), 2).data().toString(),
                     QString::number(countOf(rows.entries[row], {.bothStrands = true})));
        }
        Find<QCheckBox>(s.main, "BothStrandsCheckBox")->setChecked(false);

        // A click on "Cuts" orders by the counts as numbers.
        ClickSection(*s.list->header(), 2);
        std::vector<int64_t> counts;
        for (const EnzymeEntry& entry : rows.entries) {
            counts.push_back(countOf(entry, {}));
        }
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY(counts.back() >= 10);

        // "Cut once" hides every other row; Select All marks the shown rows
        // alone and Add takes only those.
        filter->setCurrentIndex(1);
        QStringList unique;
        for (std::size_t row = 0; row < rows.entries.size(); ++row) {
            const bool once = counts[row] == 1;
            QCOMPARE(s.list->isRowHidden(static_cast<int>(row), {}), !once);
            if (once) {
                unique.append(QString::fromStdString(rows.entries[row].name));
            }
        }
        QVERIFY(unique.size() >= 5);
        QVERIFY(testing::SetChecked(*s.model, "DraI", true));  // cuts three times: hidden
        Click(s.chooser, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(rows), unique + QStringList({"DraI"}));
        Click(s.chooser, "AddButton");
        QStringList added;
        for (const EnzymeEntry& entry : s.main.Session().Conditions().entries) {
            added.append(QString::fromStdString(entry.name));
        }
        QCOMPARE(added, unique);

        // "Do not cut" and back to "All".
        Click(s.main, "AddButton");
        filter->setCurrentIndex(4);
        for (std::size_t row = 0; row < rows.entries.size(); ++row) {
            QCOMPARE(s.list->isRowHidden(static_cast<int>(row), {}), counts[row] != 0);
        }
        filter->setCurrentIndex(0);
        for (std::size_t row = 0; row < rows.entries.size(); ++row) {
            QVERIFY(!s.list->isRowHidden(static_cast<int>(row), {}));
        }
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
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
        QCOMPARE(Describe(s.main.Session().Conditions()),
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
