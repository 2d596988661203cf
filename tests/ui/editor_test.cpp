// SPDX-License-Identifier: GPL-3.0-or-later
// The conditions editor: the grid Edit fills, what OK writes back over the
// conditions list, and what closing the window throws away.

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include "scripted_dialogs.h"
#include "ui/windows.h"
#include "window_driver.h"
#include "work_folder.h"

namespace tessaly {

using testing::Click;
using testing::Describe;
using testing::Find;

class EditorTest : public QObject {
    Q_OBJECT

  private:
    struct Session : testing::WindowsSession {
        ui::TForm3& editor = windows.Form3();
        QTableView* grid = Find<QTableView>(editor, "REditing");
        QAbstractItemModel* cells = grid->model();

        void OpenConditions(const std::string& path) {
            dialogs.fileAnswers.push_back(path);
            Click(main, "OpenRFLButton");
        }
    };

    // The sample conditions as the list shows them once OK has unchecked them.
    static QStringList SampleUnchecked() {
        return {"No|DraI|TTTAAA|1700|2000", "No|AvaI|CYCGRG|1700|2000", "No|SspI|AATATT|1100|1400",
                "No|EcoRI|GAATTC|0|0", "No|BamHI|GGATCC|0|0"};
    }

    // The grid's entry rows in the same form as Describe gives the list.
    static QStringList GridRows(const ui::TForm3& editor) {
        QStringList rows;
        for (int row = 1; row < editor.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < kColumnCount; ++column) {
                cells << testing::Text(editor.Cell(column, row));
            }
            rows << cells.join('|');
        }
        return rows;
    }

    static QStringList WithoutMarks(const QStringList& described) {
        QStringList rows;
        for (const QString& row : described) {
            rows << row.section('|', 1);
        }
        return rows;
    }

  private slots:
    void OkWritesTheGridBackOverTheList_data() {
        QTest::addColumn<bool>("byMouse");
        // Whether a mouse press takes the focus out of the cell before the
        // click depends on the window being active; a click that leaves the
        // focus in the cell must see the typed text as well.
        QTest::newRow("mouse click") << true;
        QTest::newRow("click with the focus left in the cell") << false;
    }

    void OkWritesTheGridBackOverTheList() {
        QFETCH(bool, byMouse);
        Session s;
        // The sample conditions with a nameless entry after DraI.
        std::string conditions = testing::ReadBytes(s.work.File("RFL/PBAD30.RFL"));
        conditions.insert(conditions.find("Yes\tAvaI"), "Yes\t\tGGATCC\t10\t20\r\n");
        const std::string path = s.work.File("RFL/NAMELESS.RFL");
        testing::WriteBytes(path, conditions);
        s.OpenConditions(path);
        QCOMPARE(s.main.Session().Conditions().entries.size(), std::size_t{6});

        QVERIFY(!s.editor.isVisible());
        Click(s.main, "RedButton");
        QVERIFY(s.editor.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&s.editor));
        QCOMPARE(s.editor.windowTitle(), QString("Edition of Search Conditions"));
        QCOMPARE(s.editor.RowCount(), 7);
        for (int column = 0; column < kColumnCount; ++column) {
            QCOMPARE(s.editor.Cell(column, 0), kConditionsColumnCaptions[column]);
        }
        QCOMPARE(GridRows(s.editor), WithoutMarks(Describe(s.main.Session().Conditions())));

        // Names are shown but fixed; the other cells take text.
        for (int row = 0; row < s.cells->rowCount(); ++row) {
            const QModelIndex name = s.cells->index(row, 0);
            QCOMPARE(s.cells->flags(name) & (Qt::ItemIsSelectable | Qt::ItemIsEditable),
                     Qt::ItemFlags());
            QVERIFY(s.cells->flags(name) & Qt::ItemIsEnabled);
            QVERIFY(!s.cells->setData(name, "Renamed", Qt::EditRole));
            for (int column = 1; column < kColumnCount; ++column) {
                QVERIFY(s.cells->flags(s.cells->index(row, column)) & Qt::ItemIsEditable);
                QVERIFY(s.cells->flags(s.cells->index(row, column)) & Qt::ItemIsSelectable);
            }
        }
        // ...and painted as the fixed row is, taking neither the focus frame
        // nor the selection.
        s.grid->setFocus();
        QCOMPARE(s.grid->currentIndex().column(), 1);
        const QImage painted = s.grid->viewport()->grab().toImage();
        const QRect nameCell = s.grid->visualRect(s.cells->index(1, 0));
        const QRect siteCell = s.grid->visualRect(s.cells->index(1, 1));
        QCOMPARE(QColor(painted.pixel(nameCell.center() + QPoint(nameCell.width() / 2 - 3, 0))),
                 s.grid->palette().color(QPalette::Button));
        QVERIFY(QColor(painted.pixel(siteCell.center() + QPoint(siteCell.width() / 2 - 3, 0))) !=
                s.grid->palette().color(QPalette::Button));
        testing::ClickCell(*s.grid, s.cells->index(0, 0));
        QVERIFY(s.grid->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(s.grid->currentIndex().column(), 1);
        QVERIFY(testing::OpenEditor(*s.grid) == nullptr);
        QCOMPARE(s.editor.Cell(0, 1), std::string("DraI"));

        // One site set in the model, one size typed and left in its editor.
        QVERIFY(s.cells->setData(s.cells->index(2, 1), "CCCGGG", Qt::EditRole));
        QVERIFY(testing::TypeIntoCell(*s.grid, s.cells->index(3, 3), "1500"));
        if (byMouse) {
            Click(s.editor, "Button1");
        } else {
            Find<QPushButton>(s.editor, "Button1")->click();
        }

        QVERIFY(!s.editor.isVisible());
        QCOMPARE(Describe(s.main.Session().Conditions()),
                 QStringList({"No|DraI|TTTAAA|1700|2000", "No|AvaI|CCCGGG|1700|2000",
                              "No|SspI|AATATT|1100|1500", "No|EcoRI|GAATTC|0|0",
                              "No|BamHI|GGATCC|0|0"}));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
    }

    void OkReplacesWhatChangedInTheListMeanwhile() {
        Session s;
        s.OpenConditions(s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "RedButton");
        QVERIFY(s.editor.isVisible());

        // While the editor is open: DraI deleted, EcoRV added from the chooser.
        auto* list = Find<QTreeView>(s.main, "ListView1");
        testing::ClickCell(*list, list->model()->index(0, 1));
        Click(s.main, "DelButton");
        QCOMPARE(testing::Names(s.main.Session().Conditions()),
                 QStringList({"AvaI", "SspI", "EcoRI", "BamHI"}));
        Click(s.main, "AddButton");
        s.dialogs.fileAnswers.push_back(s.work.File("PATTERNS/COMMON.TXT"));
        Click(s.windows.RChoosing(), "ChangeButton");
        QVERIFY(testing::SetChecked(s.windows.RChoosing().ChooserModel(), "EcoRV", true));
        Click(s.windows.RChoosing(), "AddButton");
        QCOMPARE(testing::Names(s.main.Session().Conditions()),
                 QStringList({"AvaI", "SspI", "EcoRI", "BamHI", "EcoRV"}));

        // The grid still holds the list as it was when Edit was pressed.
        QCOMPARE(GridRows(s.editor), WithoutMarks(SampleUnchecked()));
        Click(s.editor, "Button1");
        QCOMPARE(Describe(s.main.Session().Conditions()), SampleUnchecked());
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
    }

    void ClosingDiscardsTheEditsAndEditRefills() {
        Session s;
        s.OpenConditions(s.work.File("RFL/PBAD30.RFL"));
        const QStringList loaded = Describe(s.main.Session().Conditions());
        Click(s.main, "RedButton");

        QVERIFY(s.cells->setData(s.cells->index(1, 1), "GGGGGG", Qt::EditRole));
        QVERIFY(testing::TypeIntoCell(*s.grid, s.cells->index(0, 2), "5"));
        s.editor.close();
        QVERIFY(!s.editor.isVisible());
        QCOMPARE(Describe(s.main.Session().Conditions()), loaded);

        // Edit again shows the list, not the closed window's cells.
        Click(s.main, "RedButton");
        QVERIFY(s.editor.isVisible());
        QVERIFY(testing::OpenEditor(*s.grid) == nullptr);
        QCOMPARE(s.editor.RowCount(), 6);
        QCOMPARE(GridRows(s.editor), WithoutMarks(loaded));

        // Unconfirmed edits made now are thrown away by the next Edit too.
        QVERIFY(s.cells->setData(s.cells->index(4, 3), "77", Qt::EditRole));
        Click(s.main, "RedButton");
        QCOMPARE(GridRows(s.editor), WithoutMarks(loaded));

        // OK with nothing edited only takes the marks off.
        Click(s.editor, "Button1");
        QCOMPARE(Describe(s.main.Session().Conditions()), SampleUnchecked());
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
    }

    void ABadMaximumTypedInTheGridStopsBuildMap() {
        Session s;
        s.dialogs.fileAnswers.push_back(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        s.OpenConditions(s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "RedButton");
        QVERIFY(testing::TypeIntoCell(*s.grid, s.cells->index(1, 3), "abc"));
        Click(s.editor, "Button1");
        QCOMPARE(s.main.Session().Conditions().entries[1].maxSize, std::string("abc"));

        // Unchecked, the bad text is not read; checked, it stops the build.
        Click(s.main, "MapButton");
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        s.windows.MapForm().hide();
        QVERIFY(testing::SetChecked(s.main.Session().ConditionsModel(), "AvaI", true));
        Click(s.main, "MapButton");
        QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(s.dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(s.dialogs.errors[0].text, std::string("'abc' is not a valid integer value."));
        QVERIFY(!s.windows.MapForm().isVisible());
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::EditorTest)
#include "editor_test.moc"
