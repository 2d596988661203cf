// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/gel_lanes.h"

#include "domain/region.h"
#include "ui/background_work.h"
#include "ui/built_map.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/mapping_session.h"
#include "ui/region_table_model.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;

namespace tessaly::ui {

class GelRunControls;
class GelView;
class LocateControls;
class PlasmidView;

// The map window: the last map as a picture (white regions on the black
// strip of the whole sequence) or as a table, and the fragment report.
// Over the picture a readout names the position and region under the
// pointer; the regions of the table and of the picture explain themselves
// in tooltips; the picture can be saved as PNG. A third view shows the
// virtual gel of the checked entries' digests, a fourth the plasmid map:
// the molecule with its features, the checked entries' sites and the
// map's regions.
class TMapForm : public QWidget {
    Q_OBJECT

  public:
    TMapForm(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors);

    // Fills the table with the map's regions, shows the window, draws the
    // picture and selects the map view; the gel is drawn from the map when
    // its view is first chosen, and so is the plasmid map. A failed drawing
    // leaves the picture, the gel and the view as they were.
    void ShowMap(BuiltMap map);
    const QImage& Picture() const { return picture_; }
    RegionTableModel& Table() { return table_; }

    // What the readout shows for a point of `Map`: "Position <p>: region <k>
    // (<first>..<last>)" or "Position <p>: no region", followed by "; " and
    // the features there when the sequence has any; empty off the image or
    // before a map was drawn.
    QString PointerText(const QPoint& point) const;
    // The tooltip for a point of `Map`: that of the region under it, empty
    // where no region lies.
    QString PictureToolTip(const QPoint& point) const;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    // What the readout and the tooltip show for a point of the Plasmid
    // view: over a label the sites it names ("Sites: EcoRI (4359)"), over
    // the molecule what the map's readout shows for the position there,
    // followed by the sites whose ticks lie there; the tooltip is that of
    // the region there.
    QString PlasmidPointerText(const QPoint& point) const;
    QString PlasmidToolTip(const QPoint& point) const;
    void SaveFragmentsButtonClick();
    void SavePictureButtonClick();
    // The bands read off the mutant's gel: from and to observed-bands
    // files, typed for one lane, or clicked in the Gel view (a click at a
    // height of a lane of observed bands adds a band of that size, a click
    // on a band takes it away).
    void OpenGelButtonClick();
    void SaveGelButtonClick();
    void TypeBandsButtonClick();
    void GelClick(const QPoint& point);
    // Asks for the change to be located from the bands read, as the
    // session's Locate settings say; the controls under Locate set them.
    void LocateButtonClick();
    // Says above the views that the map shown no longer matches, and what
    // changed ("the options were changed"), until the next map is shown.
    void MarkStale(const char* what);
    // What runs the gel's digests and Locate off the event thread.
    BackgroundWork& Work() { return work_; }

    QLabel* Map;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    PlasmidView* Plasmid;
    QScrollArea* GelScroll;
    GelView* Gel;
    QTableView* FrTable;
    QPushButton* SaveFragmentsButton;
    QLabel* PointerLabel;
    QPushButton* SavePictureButton;
    QPushButton* OpenGelButton;
    QPushButton* SaveGelButton;
    QPushButton* TypeBandsButton;
    QPushButton* LocateButton;
    QLabel* StaleLabel;
    QLabel* WorkingLabel;
    GelRunControls* GelRunBoxes;
    LocateControls* LocateBoxes;
    FileDialog SaveDialog1;
    FileDialog SavePictureDialog;
    FileDialog OpenGelDialog;
    FileDialog SaveGelDialog;

  signals:
    void LocateRequested();

  protected:
    // Follows the pointer over `Map` for the readout and its tooltips.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildGelControls();
    // Draws the gel of the map with the bands read so far, run as the
    // ladder and agarose boxes say.
    void DrawGel();
    // The shipped ladders and those of the work folder's ladder file.
    void ReadLadders();
    QString GelPointerText(const QPoint& point) const;
    // The readout and the tooltip of the region at `position`.
    QString PositionReadout(int32_t position) const;
    QString RegionTipAt(int32_t position) const;
    void HandlePlasmidEvent(QEvent& event);
    // Shows only `view` of the four.
    void ShowView(QWidget* view);
    // The pointer line: what is under the pointer, or, where nothing is,
    // over the gel the Locate settings that differ from the defaults, else
    // why the map is empty.
    void ShowPointerLine(const QString& text);
    void Draw(const RegionList& regions, int32_t n);
    // The sequence position under a point of `Map`, if the point lies on the
    // drawn image.
    std::optional<int32_t> PositionAt(const QPoint& point) const;
    void HandlePictureEvent(QEvent& event);
    void HandleGelEvent(QEvent& event);
    // The readout and the tooltips of a view that follows the pointer.
    void FollowPointer(QEvent& event, QWidget& view,
                       const std::function<QString(const QPoint&)>& readout,
                       const std::function<QString(const QPoint&)>& toolTip);

    MappingSession& session_;
    UserDialogs& dialogs_;
    ErrorReporter& errors_;
    RegionTableModel table_;
    QImage picture_;
    // What the picture was drawn from. The table may hold newer regions: a
    // build whose drawing failed refills the table but leaves the picture.
    BuiltMap pictureMap_;
    bool gelDrawn_ = false;
    bool plasmidDrawn_ = false;
    std::vector<GelLane> gelLanes_;  // the map's digests, without the bands read
    BackgroundWork work_{nullptr};
};

}  // namespace tessaly::ui
