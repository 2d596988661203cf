// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's Plasmid view, driven through the real windows: where its
// choice sits, what it draws for the map just built, what the pointer and
// the tooltips say over it, and the picture Save Picture saves.

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "analysis/plasmid_layout.h"
#include "files/record_splitter.h"
#include "support/temp_folder.h"
#include "ui/Map.h"
#include "ui/Unit1.h"
#include "ui/plasmid_view.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;
using testing::MovePointer;
using testing::ToolTipShownAt;

namespace {

// The pixel of the plasmid view at `position` on the circle, `off` pixels
// outside it (inside where negative).
QPoint PointOnCircle(const PlasmidLayout& layout, double position, double off) {
    const PicturePoint point =
        layout.circle.At(layout.circle.AngleOf(position), layout.circle.radius + off);
    return {static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y))};
}

// The position the readout names for a pixel: a pixel spans a few bases.
QString PositionAt(const PlasmidLayout& layout, QPoint pixel) {
    const auto position = PlasmidSpotAt(layout, {pixel.x() + 0.5, pixel.y() + 0.5}).position;
    return position ? QString("Position %1: ").arg(*position) : QString();
}

// pBR322 with its conditions, mapped.
void BuildPbr322Map(testing::WindowsSession& session) {
    session.dialogs.fileAnswers.push_back(session.work.File("SEQ/PBR322.gb"));
    Click(session.main, "ChangeButton");
    session.dialogs.fileAnswers.push_back(session.work.File("RFL/PBR322.RFL"));
    Click(session.main, "OpenRFLButton");
    Click(session.main, "MapButton");
}

}  // namespace

class PlasmidViewTest : public QObject {
    Q_OBJECT

  private slots:
    void TheChoiceStandsClearOfEveryOtherControl() {
        testing::WindowsSession session;
        ui::TMapForm& map = session.windows.MapForm();
        auto* plasmidButton = Find<QRadioButton>(map, "RadioButton4");
        QCOMPARE(plasmidButton->text(), QString("Pla&smid"));
        QVERIFY(QRect(QPoint(0, 0), map.size()).contains(plasmidButton->geometry()));
        for (QWidget* other : map.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != plasmidButton && other->objectName() != "PlasmidView" &&
                other->objectName() != "StaleLabel" && other->objectName() != "WorkingLabel") {
                QVERIFY2(!plasmidButton->geometry().intersects(other->geometry()),
                         qPrintable(other->objectName()));
            }
        }
    }

    void TheViewDrawsTheMapAndNamesWhatIsUnderThePointer() {
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads no record formats");
        }
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        BuildPbr322Map(session);
        ui::TMapForm& map = windows.MapForm();
        auto* view = Find<ui::PlasmidView>(map, "PlasmidView");
        QCOMPARE(view->geometry(), map.Map->geometry());
        QVERIFY(!view->isVisible());
        Click(map, "RadioButton4");
        QVERIFY(view->isVisible());
        QVERIFY(!map.Map->isVisible());
        QVERIFY(!Find<QWidget>(map, "FrTable")->isVisible());
        QCOMPARE(view->Image().size(), map.Map->size());

        // What was drawn: the record's molecule with its 44 features, the
        // twelve checked entries' sites and the map's regions.
        const PlasmidMap& shown = view->Shown();
        QCOMPARE(shown.name, std::string("PBR322"));
        QCOMPARE(shown.length, int64_t{4361});
        QVERIFY(!shown.linear);
        QCOMPARE(shown.features.size(), std::size_t{44});
        QCOMPARE(shown.sites.size(), std::size_t{12});
        QCOMPARE(shown.sites[0].name, std::string("DraI"));
        QCOMPARE(shown.sites[0].positions, (std::vector<int64_t>{3230, 3249, 3941}));
        QCOMPARE(static_cast<int>(shown.regions.size()), map.Table().rowCount());

        auto* readout = Find<QLabel>(map, "PointerLabel");
        const PlasmidLayout& layout = view->Layout();
        // On the circle at PvuII's site, inside a region and the tet gene.
        const QPoint atPvuII = PointOnCircle(layout, 2063, 0);
        MovePointer(*view, atPvuII);
        QVERIFY2(readout->text().startsWith(PositionAt(layout, atPvuII) + "region 3 (1425..2064)"),
                 qPrintable(readout->text()));
        QVERIFY2(readout->text().contains("; CDS, CDS 1915..2106; "), qPrintable(readout->text()));
        QVERIFY2(readout->text().endsWith("; sites: PvuII (2064)"), qPrintable(readout->text()));
        // Away from any tick, no site is named; the tooltip explains the region.
        const QPoint inRegion = PointOnCircle(layout, 2800, -3);
        MovePointer(*view, inRegion);
        QVERIFY2(readout->text().startsWith(PositionAt(layout, inRegion) + "region "),
                 qPrintable(readout->text()));
        QVERIFY(!readout->text().contains("sites"));
        QVERIFY(ToolTipShownAt(*view, inRegion).startsWith("Region "));
        // No region at EcoRI's site, outside the fragment DraI's window keeps.
        const QPoint atEcoRI = PointOnCircle(layout, 4359, 0);
        MovePointer(*view, atEcoRI);
        QVERIFY2(readout->text().startsWith(PositionAt(layout, atEcoRI) + "no region"),
                 qPrintable(readout->text()));
        QVERIFY2(readout->text().endsWith("; sites: EcoRI (4359)"), qPrintable(readout->text()));
        QCOMPARE(map.PlasmidToolTip(atEcoRI), QString());
        // Over a label, the sites it names.
        const PictureBox& box = layout.labels.front().box;
        const QPoint onLabel(static_cast<int>(box.x + 2), static_cast<int>(box.y + 2));
        MovePointer(*view, onLabel);
        QCOMPARE(readout->text(), "Sites: " + QString::fromStdString(layout.labels.front().text));
        // In the middle of the circle, nothing.
        MovePointer(*view, PointOnCircle(layout, 1, -layout.circle.radius));
        QCOMPARE(readout->text(), QString());

        // Save Picture saves the plasmid map while it is shown.
        const QImage saved = testing::SavedPicture(session, map, "F/plasmid.png");
        QCOMPARE(saved.convertToFormat(view->Image().format()), view->Image());
        Click(map, "RadioButton3");
        QVERIFY(!view->isVisible());
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void ALinearMoleculeIsDrawnAsALine() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        testing::OpenSample(session);
        Click(main, "LinearCheckBox");
        QVERIFY(main.Session().Digest().linear);
        Click(main, "MapButton");
        ui::TMapForm& map = windows.MapForm();
        Click(map, "RadioButton4");
        auto* view = Find<ui::PlasmidView>(map, "PlasmidView");
        const PlasmidLayout& layout = view->Layout();
        QVERIFY(layout.linear);
        QCOMPARE(layout.PlaceOf(1), layout.line.left);
        QCOMPARE(layout.PlaceOf(4924), layout.line.right);
        // The molecule's line is drawn across the picture, in its ink.
        const QImage& image = view->Image();
        const int y = static_cast<int>(layout.line.y);
        QVERIFY(qGray(image.pixel(static_cast<int>(layout.PlaceOf(1000)), y)) < 128);
        QVERIFY(qGray(image.pixel(static_cast<int>(layout.PlaceOf(1000)), y + 40)) > 200);
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::PlasmidViewTest)
#include "plasmid_view_test.moc"
