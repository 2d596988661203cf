// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows are drawn: one font for all of them, table rows as high as
// their text, a pointer line and tooltips that wrap, and a gel that keeps
// every lane wide enough for its label and scrolls sideways when they do
// not fit, Save Picture saving the whole of it.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

#include "drawing/gel_painter.h"
#include "ui/Map.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/gel_view.h"
#include "ui/tool_tips.h"
#include "ui/written_font.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;

class WindowDrawingTest : public QObject {
    Q_OBJECT

  private slots:
    void EveryWindowUsesTheOneFont() {
        testing::WindowsSession session;
        auto& windows = session.windows;
        const QFont written = ui::WrittenFont();
        for (QWidget* window : std::initializer_list<QWidget*>{
                 &session.main, &windows.MapForm(), &windows.RChoosing(), &windows.Form3()}) {
            QCOMPARE(window->font().family(), written.family());
            QCOMPARE(window->font().pointSize(), written.pointSize());
        }
    }

    void TheMapTablesRowsAreAsHighAsTheirText() {
        testing::WindowsSession session;
        auto* table = Find<QTableView>(session.windows.MapForm(), "FrTable");
        const int text = table->fontMetrics().height();
        QVERIFY(table->verticalHeader()->defaultSectionSize() >= text);
        QVERIFY(table->verticalHeader()->defaultSectionSize() <= text + 6);
    }

    void ThePointerLineAndTheTooltipsWrap() {
        testing::WindowsSession session;
        auto* line = Find<QLabel>(session.windows.MapForm(), "PointerLabel");
        QVERIFY(line->wordWrap());
        QVERIFY(line->height() >= 2 * line->fontMetrics().height());
        // Rich text, which Qt wraps, reading as the plain text with its breaks.
        const QString tip = ui::WrappedToolTip("All: 1 < 2\nDraI & AvaI");
        QVERIFY(Qt::mightBeRichText(tip));
        QCOMPARE(QTextDocumentFragment::fromHtml(tip).toPlainText(),
                 QString("All: 1 < 2\nDraI & AvaI"));
    }

    void AGelOfManyLanesScrollsAndKeepsEveryLabelWhole() {
        testing::WindowsSession session;
        testing::OpenSample(session);
        // Sixty checked entries of long names: their lanes cannot all fit in
        // the picture's width with their labels.
        std::vector<EnzymeEntry> entries;
        for (int i = 0; i < 60; ++i) {
            entries.push_back({"Entry" + std::to_string(100 + i), i % 2 == 0 ? "GATC" : "TTTAAA",
                               "0", "100000", true});
        }
        session.main.Session().ConditionsModel().ReplaceEntries(entries);
        Click(session.main, "DistinctCheckBox");  // the written map of them cannot fit
        Click(session.main, "MapButton");
        ui::TMapForm& map = session.windows.MapForm();
        Click(map, "RadioButton3");
        QVERIFY(session.dialogs.errors.empty());
        auto* scroll = Find<QScrollArea>(map, "GelScroll");
        ui::GelView* gel = map.Gel;
        QVERIFY(gel->width() > scroll->width());
        QCOMPARE(gel->Image().size(), gel->size());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(gel->height() + scroll->horizontalScrollBar()->sizeHint().height() <=
                scroll->height());
        QCOMPARE(gel->width(), GelWidthFittingLabels(gel->Lanes(), scroll->width()));

        // Save Picture saves the whole gel, not the part in view.
        session.dialogs.fileAnswers.push_back(session.work.File("F/wide.png"));
        Click(map, "SavePictureButton");
        const QImage saved(QString::fromStdString(session.work.File("F/wide.png")), "PNG");
        QCOMPARE(saved.size(), gel->Image().size());
    }

    void AGelThatFitsFillsThePicturesPlace() {
        const std::vector<GelLane> few(3);
        QCOMPARE(GelWidthFittingLabels(few, 641), 641);
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::WindowDrawingTest)
#include "window_drawing_test.moc"
