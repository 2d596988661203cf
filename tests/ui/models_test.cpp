// SPDX-License-Identifier: GPL-3.0-or-later
// The item models behind the lists and tables, watched by Qt's model tester
// through everything the windows do to them, and the selection and check
// marks the main list carries through its operations.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <algorithm>

#include "scripted_dialogs.h"
#include "ui/windows.h"
#include "window_driver.h"
#include "work_folder.h"

namespace tessaly {

using testing::Click;
using testing::ClickCell;
using testing::ClickSection;
using testing::Describe;
using testing::Find;
using testing::Names;

namespace {

// In Fatal mode the tester ends the program at the first broken promise of a model, so the slots
// below only have to keep a tester alive and never ask it for a result.
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

// Sizes whose numeric order differs from their text order (a negative, a
// hexadecimal one), and one maximum that is no number at all.
constexpr const char* kMixedSizes =
    "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n"
    "Yes\tDraI\tTTTAAA\t1700\t2000\r\n"
    "Yes\tAvaI\tCYCGRG\t1700\t2000\r\n"
    "Yes\tSspI\tAATATT\t1100\t1400\r\n"
    "No\tEcoRI\tGAATTC\t$384\t2000\r\n"
    "No\tBamHI\tGGATCC\t-5\tabc\r\n";

// The list comes in by value, so sorting leaves the caller's order alone. It lets check marks be
// compared as a set while the rows are being reordered.
QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

// Each slot opens its own windows, puts a tester on one model before anything is loaded into it,
// and then works the buttons, headings and cells. Results are read both from the model and from
// the data behind it, so a view that drifts from its data shows up.
class ModelsTest : public QObject {
    Q_OBJECT

  private:
    struct Session : testing::WindowsSession {
        // The base is built before this initializer runs, so the main window already exists when
        // its list is looked up.
        QTreeView* list = Find<QTreeView>(main, "ListView1");

        // The path is queued before the click, because the click itself opens the dialog that
        // takes it. In the other order the dialog would find no answer waiting.
        void Open(const char* button, QWidget& window, const std::string& path) {
            dialogs.fileAnswers.push_back(path);
            Click(window, button);
        }
    };

    // The selected rows' names, top to bottom.
    static QStringList SelectedNames(QTreeView& view) {
        // The selection model promises no order for its rows. Indexes of one model compare by row
        // first, so sorting them gives the order on screen.
        QModelIndexList rows = view.selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end());
        QStringList names;
        for (const QModelIndex& row : rows) {
            // selectedRows() gives indexes in column 0, which holds the name.
            names << row.data().toString();
        }
        return names;
    }

    // The names in the list's order that are among `chosen`.
    static QStringList InListOrder(const ConditionsList& list, const QStringList& chosen) {
        // Walking the list rather than the chosen names gives the expected selection after a sort.
        // With AvaI and EcoRI chosen, the order BamHI, EcoRI, SspI, AvaI, DraI gives EcoRI, AvaI.
        QStringList names;
        for (const QString& name : Names(list)) {
            if (chosen.contains(name)) {
                names << name;
            }
        }
        return names;
    }

  private slots:
    void TheConditionsListThroughItsOperations() {
        Session s;
        // Exposure arrives through the event loop. The wait runs that loop and gives false on a
        // timeout, so a window that never appears ends the slot here and not at some later click.
        QVERIFY(QTest::qWaitForWindowExposed(&s.main));
        QAbstractItemModelTester tester(&s.main.Session().ConditionsModel(), kFatal);
        QAbstractItemModel* model = s.list->model();
        // The tester was given the session's model and the clicks go to the view's. Unless both
        // are the same object, the tester would be watching something the clicks never touch.
        QCOMPARE(model, &s.main.Session().ConditionsModel());

        // Nothing to toggle or delete yet.
        Click(s.main, "SelectAllButton");
        Click(s.main, "DelButton");
        QCOMPARE(model->rowCount(), 0);

        const std::string mixed = s.work.File("RFL/MIXED.RFL");
        testing::WriteBytes(mixed, kMixedSizes);
        s.Open("OpenRFLButton", s.main, mixed);
        // One row for each line of kMixedSizes below its heading line.
        QCOMPARE(model->rowCount(), 5);

        // Select two rows the way the user does: a click, then a
        // Ctrl-click (on the site, away from the check boxes).
        ClickCell(*s.list, model->index(testing::RowNamed(*model, "AvaI"), 1));
        // Ctrl adds EcoRI to the selection without dropping AvaI and also makes it the current
        // row, which the loop below relies on.
        ClickCell(*s.list, model->index(testing::RowNamed(*model, "EcoRI"), 1),
                  Qt::ControlModifier);
        const QStringList selected{"AvaI", "EcoRI"};
        QCOMPARE(SelectedNames(*s.list), selected);
        // The three entries marked Yes in the file, written alphabetically because they are
        // compared with a sorted list.
        const QStringList marks{"AvaI", "DraI", "SspI"};

        // Every heading orders the list; the selection, the current row and
        // the marks go with their entries. Sizes order as numbers.
        struct Ordering {
            int column;
            QStringList names;
        };
        // Columns 0, 1 and 2 are name, site and minimum size. As numbers the minimums run -5, $384
        // (900), 1100, 1700, 1700; as text $384 would come first. Each case starts from the order
        // the last one left, and the tie at 1700 is expected with AvaI before DraI, as the site
        // order had them.
        const Ordering orderings[] = {
            {0, {"AvaI", "BamHI", "DraI", "EcoRI", "SspI"}},
            {1, {"SspI", "AvaI", "EcoRI", "BamHI", "DraI"}},
            {2, {"BamHI", "EcoRI", "SspI", "AvaI", "DraI"}},
        };
        for (const Ordering& ordering : orderings) {
            ClickSection(*s.list->header(), ordering.column);
            const ConditionsList& list = s.main.Session().Conditions();
            QCOMPARE(list.sortColumn, ordering.column);
            QCOMPARE(Names(list), ordering.names);
            // The same two rows must stay selected but may swap places: sorted by size, EcoRI
            // comes above AvaI.
            QCOMPARE(SelectedNames(*s.list), InListOrder(list, selected));
            // The current cell need not be in the name column, since the rows were clicked on
            // their site, so the name is read from the same row's column 0.
            QCOMPARE(s.list->currentIndex().siblingAtColumn(0).data().toString(), QString("EcoRI"));
            QCOMPARE(Sorted(testing::CheckedNames(list)), marks);
        }
        // Three good sorts raise no message, so the single error counted next belongs to the click
        // on the maximum column.
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});

        // BamHI's maximum is no number: one message, and nothing moves; the
        // column clicked is recorded all the same.
        const QStringList before = Describe(s.main.Session().Conditions());
        const QStringList selectedBefore = SelectedNames(*s.list);
        ClickSection(*s.list->header(), 3);
        // The count is compared first because a failed comparison leaves the slot, which keeps
        // errors[0] from being read when there is none.
        QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(testing::Text(s.dialogs.errors[0].text),
                 QString("'abc' is not a valid integer value."));
        QCOMPARE(Describe(s.main.Session().Conditions()), before);
        // From here the recorded column is 3 while the rows still stand in order of minimum size.
        // The Shift-click further down depends on that order.
        QCOMPARE(s.main.Session().Conditions().sortColumn, 3);
        QCOMPARE(SelectedNames(*s.list), selectedBefore);

        // Select All checks everything unless everything is checked already.
        Click(s.main, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(s.main.Session().Conditions()),
                 Names(s.main.Session().Conditions()));
        // With all five checked the same button clears them all.
        Click(s.main, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(s.main.Session().Conditions()), QStringList());
        Click(s.main, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(s.main.Session().Conditions()),
                 Names(s.main.Session().Conditions()));
        // One cleared mark leaves four of five checked. That is not everything, so the next click
        // fills the gap and does not clear the rest.
        QVERIFY(testing::SetChecked(*model, "SspI", false));
        Click(s.main, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(s.main.Session().Conditions()),
                 Names(s.main.Session().Conditions()));

        // Delete with nothing selected removes nothing; with a selection,
        // only the selected rows, the rest keeping their order.
        s.list->clearSelection();
        // Whole descriptions are kept here, not just names, so a changed size or mark would also
        // be noticed after the delete.
        const QStringList all = Describe(s.main.Session().Conditions());
        Click(s.main, "DelButton");
        QCOMPARE(Describe(s.main.Session().Conditions()), all);
        ClickCell(*s.list, model->index(testing::RowNamed(*model, "BamHI"), 1));
        // Shift selects the whole range from BamHI to SspI. EcoRI lies between them in the
        // minimum-size order, so three rows are taken by two clicks.
        ClickCell(*s.list, model->index(testing::RowNamed(*model, "SspI"), 1), Qt::ShiftModifier);
        QCOMPARE(SelectedNames(*s.list), QStringList({"BamHI", "EcoRI", "SspI"}));
        Click(s.main, "DelButton");
        QCOMPARE(Names(s.main.Session().Conditions()), QStringList({"AvaI", "DraI"}));

        // Rows appended from the chooser.
        ui::TRChoosing& chooser = s.windows.RChoosing();
        Click(s.main, "AddButton");
        s.Open("ChangeButton", chooser, s.work.File("PATTERNS/COMMON.TXT"));
        // AvaI and DraI are in the list already.
        for (const char* name : {"NotI", "AvaI", "DraI", "PstI"}) {
            QVERIFY2(testing::SetChecked(chooser.ChooserModel(), name, true), name);
        }
        Click(chooser, "AddButton");
        // Four names were checked but only NotI and PstI are added, after the two already there. A
        // duplicate is passed over and keeps its old place.
        QCOMPARE(Names(s.main.Session().Conditions()),
                 QStringList({"AvaI", "DraI", "NotI", "PstI"}));

        // Replaced by the editor's OK, kept by a failed load, replaced by a
        // good one.
        Click(s.main, "RedButton");
        Click(s.windows.Form3(), "Button1");
        // Nothing was typed in the editor, so writing its rows back must give the same entries in
        // the same order.
        QCOMPARE(Names(s.main.Session().Conditions()),
                 QStringList({"AvaI", "DraI", "NotI", "PstI"}));
        s.Open("OpenRFLButton", s.main, s.work.File("RFL/MISSING.RFL"));
        // The count runs over the whole slot: the first message came from 'abc', the second from
        // the missing file.
        QCOMPARE(s.dialogs.errors.size(), std::size_t{2});
        QCOMPARE(model->rowCount(), 4);
        s.Open("OpenRFLButton", s.main, s.work.File("RFL/PBAD30.RFL"));
        // A good load replaces the list and does not append to it. The entries come in the file's
        // order, and NotI and PstI are gone.
        QCOMPARE(Names(s.main.Session().Conditions()),
                 QStringList({"DraI", "AvaI", "SspI", "EcoRI", "BamHI"}));
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheChooserList() {
        Session s;
        ui::TRChoosing& chooser = s.windows.RChoosing();
        // Attached while the chooser is still unfilled, so the tester follows the first load as
        // well as the later ones.
        QAbstractItemModelTester tester(&chooser.ChooserModel(), kFatal);
        auto* view = Find<QTreeView>(chooser, "ListView1");
        QAbstractItemModel* model = view->model();
        QCOMPARE(model, &chooser.ChooserModel());
        // Name, site, and how often the site cuts the loaded sequence.
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("Cuts"));

        Click(s.main, "AddButton");
        s.Open("ChangeButton", chooser, s.work.File("PATTERNS/COMMON.TXT"));
        QCOMPARE(model->rowCount(), 43);

        // Only names are selected, checked and renamed.
        const QModelIndex name = model->index(0, 0);
        const QModelIndex site = model->index(0, 1);
        QCOMPARE(model->flags(name), Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                         Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        QCOMPARE(model->flags(site), Qt::ItemFlags(Qt::ItemIsEnabled));
        // Flags only advise a view. A direct call can ignore them, so setData itself has to refuse
        // the site for both roles.
        QVERIFY(!model->setData(site, "AAAAAA", Qt::EditRole));
        QVERIFY(!model->setData(site, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model->setData(name, "Aat2", Qt::EditRole));
        // The edit goes through to the entry behind the row, and only its name changes.
        QCOMPARE(chooser.ChooserList().entries[0].name, std::string("Aat2"));
        QCOMPARE(chooser.ChooserList().entries[0].site, std::string("GACGTC"));

        ClickSection(*view->header(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QString("HindIII"));
        // Sorting back by name uses the edited text: the renamed entry returns to the top as Aat2.
        ClickSection(*view->header(), 0);
        QCOMPARE(model->index(0, 0).data().toString(), QString("Aat2"));

        // Select All: none checked -> all; all -> none; some -> all.
        const QStringList names = Names(chooser.ChooserList());
        Click(chooser, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(chooser.ChooserList()), names);
        Click(chooser, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(chooser.ChooserList()), QStringList());
        // After the all and none steps, a single mark gives the mixed state, which must lead to
        // all.
        QVERIFY(testing::SetChecked(*model, "NotI", true));
        Click(chooser, "SelectAllButton");
        QCOMPARE(testing::CheckedNames(chooser.ChooserList()), names);

        s.Open("ChangeButton", chooser, s.work.File("PATTERNS/MISSING.TXT"));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
        // A failed load leaves the old entries with their marks. The good load after it brings new
        // entries, all unchecked.
        QCOMPARE(testing::CheckedNames(chooser.ChooserList()), names);
        s.Open("ChangeButton", chooser, s.work.File("PATTERNS/COMMERCIAL.TXT"));
        QCOMPARE(model->rowCount(), 623);
        QCOMPARE(testing::CheckedNames(chooser.ChooserList()), QStringList());
        Click(chooser, "CancelButton");
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheRegionTable() {
        Session s;
        ui::TMapForm& map = s.windows.MapForm();
        QAbstractItemModelTester tester(&map.Table(), kFatal);
        QAbstractItemModel* model = Find<QTableView>(map, "FrTable")->model();
        QCOMPARE(model, &map.Table());

        // Sequence and conditions are loaded before the map is asked for, since the regions are
        // worked out from both.
        s.Open("ChangeButton", s.main, s.work.File("SEQ/PBAD30.SEQ"));
        s.Open("OpenRFLButton", s.main, s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "MapButton");
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->flags(model->index(0, 0)),
                 Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        QCOMPARE(model->flags(model->index(0, 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QCOMPARE(model->flags(model->index(0, 2)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QVERIFY(model->setData(model->index(1, 0), "second", Qt::EditRole));
        // Only the first column takes text. The refused write must also leave the coordinate
        // alone, which the comparison of column 1 confirms.
        QVERIFY(!model->setData(model->index(1, 1), "1", Qt::EditRole));
        QCOMPARE(testing::ColumnTexts(*model, 0), QStringList({"1", "second"}));
        QCOMPARE(testing::ColumnTexts(*model, 1), QStringList({"2308", "2847"}));

        // A long map: every region a row.
        RegionList regions;
        constexpr int32_t kRegions = 100'000;
        for (int32_t i = 0; i < kRegions; ++i) {
            // The regions join without gaps. For the last, i = 99,999 gives 999,991 to 1,000,000,
            // which is also the length passed to ShowMap.
            regions.push_back({10 * i + 1, 10 * i + 10});
        }
        map.ShowMap({.regions = regions, .length = 10 * kRegions});
        QCOMPARE(model->rowCount(), kRegions);
        QCOMPARE(model->index(kRegions - 1, 0).data().toString(), QString("100000"));
        QCOMPARE(model->index(kRegions - 1, 1).data().toString(), QString("999991"));
        QCOMPARE(model->index(kRegions - 1, 2).data().toString(), QString("1000000"));

        // A map given no regions must empty the table, here dropping from 100,000 rows to none
        // under the tester's eye.
        map.ShowMap({.length = 4923});
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
    }

    void TheEditorGrid() {
        Session s;
        ui::TForm3& editor = s.windows.Form3();
        auto* grid = Find<QTableView>(editor, "REditing");
        QAbstractItemModelTester tester(grid->model(), kFatal);
        QAbstractItemModel* model = grid->model();

        Click(s.main, "RedButton");
        QCOMPARE(model->rowCount(), 0);
        // The editor's own count is 1 while the model has no rows, so the two counts can't stand
        // in for each other.
        QCOMPARE(editor.RowCount(), 1);
        Click(editor, "Button1");
        // OK on an unfilled grid must not turn into a blank entry.
        QCOMPARE(s.main.Session().Conditions().entries.size(), std::size_t{0});

        s.Open("OpenRFLButton", s.main, s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "RedButton");
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("Max. Size"));
        QVERIFY(model->setData(model->index(0, 2), "1600", Qt::EditRole));
        // One cell is set through the model and this one by typing into the view, so both ways of
        // editing are covered before OK writes them back.
        QVERIFY(testing::TypeIntoCell(*grid, model->index(4, 1), "GGATCT"));
        Click(editor, "Button1");
        QCOMPARE(Describe(s.main.Session().Conditions()).first(),
                 QString("No|DraI|TTTAAA|1600|2000"));
        QCOMPARE(Describe(s.main.Session().Conditions()).last(), QString("No|BamHI|GGATCT|0|0"));

        // The whole catalogue in the list, then in the grid.
        ui::TRChoosing& chooser = s.windows.RChoosing();
        Click(s.main, "AddButton");
        s.Open("ChangeButton", chooser, s.work.File("PATTERNS/COMMON.TXT"));
        Click(chooser, "SelectAllButton");
        Click(chooser, "AddButton");
        // Five entries are in the list and the file brings 43, but those five are among them and
        // aren't added twice, which leaves 43.
        QCOMPARE(s.main.Session().Conditions().entries.size(), std::size_t{5 + 43 - 5});
        Click(s.main, "RedButton");
        QCOMPARE(model->rowCount(), 43);
        // The editor is closed without OK, and that must raise neither an error nor a question.
        editor.close();
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }
};

}  // namespace tessaly

// The macro supplies main with an application object and runs the private slots in turn. The moc
// file is included below it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tessaly::ModelsTest)
#include "models_test.moc"
