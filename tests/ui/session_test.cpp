// SPDX-License-Identifier: GPL-3.0-or-later
// A whole session on the sample data, driven through the real windows.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <utility>
#include <vector>

#include "analysis/map_layout.h"
#include "support/temp_folder.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;
using testing::ReadBytes;

class SessionTest : public QObject {
    Q_OBJECT

  private:
    static QString CellText(QAbstractItemModel* model, int row, int column) {
        return model->index(row, column).data().toString();
    }

  private slots:
    // Outside scripts and the tests tell the windows apart by their class
    // names, and the windows reach each other through qobject_cast.
    void EveryWindowKnowsItsOwnClass() {
        testing::WindowsSession session;
        auto& windows = session.windows;
        const std::vector<std::pair<QWidget*, const char*>> cases = {
            {&windows.KMapping(), "tessaly::ui::TKMapping"},
            {&windows.Form3(), "tessaly::ui::TForm3"},
            {&windows.FileForm(), "tessaly::ui::TFileForm"},
            {&windows.MapForm(), "tessaly::ui::TMapForm"},
            {&windows.RChoosing(), "tessaly::ui::TRChoosing"},
        };
        for (const auto& [window, className] : cases) {
            QCOMPARE(window->metaObject()->className(), className);
        }
        QCOMPARE(qobject_cast<ui::TKMapping*>(cases[0].first), &windows.KMapping());
        QCOMPARE(qobject_cast<ui::TMapForm*>(cases[0].first), nullptr);
        QCOMPARE(qobject_cast<ui::TRChoosing*>(static_cast<QObject*>(&windows.RChoosing())),
                 &windows.RChoosing());
        QAbstractItemModel* list = Find<QTreeView>(windows.KMapping(), "ListView1")->model();
        QCOMPARE(list->metaObject()->className(), "tessaly::ui::EnzymeListModel");
        QAbstractItemModel* table = Find<QTableView>(windows.MapForm(), "FrTable")->model();
        QCOMPARE(table->metaObject()->className(), "tessaly::ui::RegionTableModel");
    }

    // A click made while the progress window shows is dropped: run then, it
    // would build a map of a half-read sequence, and held back, it would
    // still run once the load ends, long after the user gave up on it.
    void InputMadeWhileASequenceLoadsIsDropped() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        dialogs.fileAnswers.push_back(work.File("RFL/PBAD30.RFL"));
        Click(main, "OpenRFLButton");
        // Four megabytes: the load pumps events between its chunks.
        testing::WriteBytes(work.File("SEQ/BIG.SEQ"), std::string(4 << 20, 'A'));
        bool loading = false;
        // (clang 14 captures no structured binding in a lambda.)
        QTimer::singleShot(0, &main, [&loading, &session] {
            loading = session.windows.FileForm().isVisible();
            QTest::mouseClick(Find<QPushButton>(session.main, "MapButton"), Qt::LeftButton);
            QTest::keyClick(Find<QTreeView>(session.main, "ListView1"), Qt::Key_Space);
        });
        dialogs.fileAnswers.push_back(work.File("SEQ/BIG.SEQ"));
        Click(main, "ChangeButton");
        QVERIFY(loading);
        QVERIFY(!windows.FileForm().isVisible());
        QCOMPARE(main.Session().LoadedSequence().size(), std::size_t{4} << 20);
        QCoreApplication::processEvents();
        QVERIFY(!windows.MapForm().isVisible());
        QVERIFY(main.Session().Conditions().entries[0].checked);  // the space bar toggled nothing
        QCOMPARE(dialogs.errors.size(), std::size_t{0});

        // Once the load is over, the same click builds the map.
        Click(main, "MapButton");
        QVERIFY(windows.MapForm().isVisible());
    }

    // The gauge is a plain one in every style: black filling over white in a
    // thin black frame, the percentage inside, white over the filling and
    // black over the rest; no colour anywhere.
    void TheGaugeIsBlackOnWhiteWithThePercentageInside() {
        testing::WindowsSession session;
        QProgressBar* gauge = session.windows.FileForm().ProgressGauge;
        gauge->setValue(50);
        const QImage picture = gauge->grab().toImage();
        const int w = picture.width();
        const int h = picture.height();
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(w - 1, h - 1)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(w / 8, 2)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(w - w / 8, 2)), QColor(Qt::white));
        bool whiteTextOnTheFilling = false;
        bool blackTextOnTheRest = false;
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                const QColor colour(picture.pixel(x, y));
                QVERIFY2(colour.red() == colour.green() && colour.green() == colour.blue(),
                         qPrintable(QString("pixel %1, %2 has a colour").arg(x).arg(y)));
                const bool filling = x <= w / 2 - 2;
                const bool rest = x >= w / 2 + 2;
                whiteTextOnTheFilling |= filling && x > w / 4 && colour.lightness() > 128;
                blackTextOnTheRest |= rest && x < 3 * w / 4 && colour.lightness() < 128;
            }
        }
        QVERIFY(whiteTextOnTheFilling);
        QVERIFY(blackTextOnTheRest);
        QCOMPARE(gauge->text(), QString("50%"));
    }

    void MapsTheSampleAndSavesTheReport() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        ui::TMapForm& map = windows.MapForm();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(!map.isVisible());

        // Choose the sample sequence: only its name shows in the box.
        dialogs.fileAnswers.push_back(work.File("SEQ/PBAD30.SEQ"));
        Click(main, "ChangeButton");
        QCOMPARE(Find<QLineEdit>(main, "SeqFileEdit")->text(), QString("PBAD30.SEQ"));
        QCOMPARE(main.Session().LoadedSequence().size(), std::size_t{4923});
        QVERIFY(!windows.FileForm().isVisible());

        // Open the sample conditions: five entries, three checked.
        dialogs.fileAnswers.push_back(work.File("RFL/PBAD30.RFL"));
        Click(main, "OpenRFLButton");
        QAbstractItemModel* list = Find<QTreeView>(main, "ListView1")->model();
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(CellText(list, 1, 0), QString("AvaI"));
        QCOMPARE(CellText(list, 1, 1), QString("CYCGRG"));
        QCOMPARE(list->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(list->index(3, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

        Click(main, "MapButton");
        QVERIFY(map.isVisible());
        QAbstractItemModel* table = Find<QTableView>(map, "FrTable")->model();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(CellText(table, 0, 0), QString("1"));
        QCOMPARE(CellText(table, 0, 1), QString("2308"));
        QCOMPARE(CellText(table, 1, 2), QString("3074"));
        QVERIFY(Find<QRadioButton>(map, "RadioButton1")->isChecked());
        QVERIFY(Find<QLabel>(map, "Map")->isVisible());
        QVERIFY(!Find<QTableView>(map, "FrTable")->isVisible());

        // The picture is the layout's replay, pixel for pixel.
        const MapRaster expected =
            ReplayMap(MapLayout(641, 401, 4923, {{2308, 2847}, {2847, 3074}}));
        const QImage& picture = map.Picture();
        QCOMPARE(picture.size(), QSize(641, 401));
        for (int y = 0; y < 401; ++y) {
            for (int x = 0; x < 641; ++x) {
                if (picture.pixel(x, y) != expected.At(x, y)) {
                    QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
                }
            }
        }

        // Switch to the table, then build again: the view goes back to the map.
        Click(map, "RadioButton2");
        QVERIFY(Find<QTableView>(map, "FrTable")->isVisible());
        QVERIFY(!Find<QLabel>(map, "Map")->isVisible());
        Click(main, "MapButton");
        QVERIFY(Find<QRadioButton>(map, "RadioButton1")->isChecked());
        QVERIFY(Find<QLabel>(map, "Map")->isVisible());
        QVERIFY(!Find<QTableView>(map, "FrTable")->isVisible());

        // The report writes the table as shown, an edited number included.
        dialogs.fileAnswers.push_back(work.File("F/session.F"));
        Click(map, "SaveFragmentsButton");
        QCOMPARE(ReadBytes(work.File("F/session.F")), ReadBytes(work.File("F/PBAD30.F")));
        QVERIFY(table->setData(table->index(1, 0), "second", Qt::EditRole));
        dialogs.fileAnswers.push_back(work.File("F/edited.F"));
        Click(map, "SaveFragmentsButton");
        std::string edited = ReadBytes(work.File("F/PBAD30.F"));
        edited.replace(edited.find("2\t2847"), 1, "second");
        QCOMPARE(ReadBytes(work.File("F/edited.F")), edited);

        // Export the first eleven letters.
        dialogs.textAnswers = {"0", "10"};
        dialogs.fileAnswers.push_back(work.File("stretch.txt"));
        Click(main, "SaveButton");
        QCOMPARE(ReadBytes(work.File("stretch.txt")), std::string("GCTAGCGGAGT\r\n"));

        QCOMPARE(dialogs.errors.size(), std::size_t{0});
        QCOMPARE(dialogs.unanswered, 0);
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::SessionTest)
#include "session_test.moc"
