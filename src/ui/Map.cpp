// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Map.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QToolTip>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "analysis/map_layout.h"
#include "analysis/region_provenance.h"
#include "domain/error.h"
#include "domain/observed_bands.h"
#include "drawing/image_png.h"
#include "files/atomic_file.h"
#include "files/fragment_report.h"
#include "files/ladder_file.h"
#include "files/observed_bands_file.h"
#include "texts/locate_texts.h"
#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/gel_run_controls.h"
#include "ui/gel_view.h"
#include "ui/handlers.h"
#include "ui/item_views.h"
#include "ui/locate_controls.h"
#include "ui/locate_settings_lines.h"
#include "ui/plasmid_view.h"
#include "ui/text_codec.h"
#include "ui/tool_tips.h"
#include "ui/written_font.h"

namespace tessaly::ui {

namespace {

// Shows a built map in one of four views, a picture, a table, a virtual gel or a plasmid map, and
// saves what they show. ShowMap fills the table and draws the picture from a BuiltMap; the gel and
// the plasmid map are made from that same BuiltMap when they are first chosen. The observed bands
// live in the session: clicks, typed sizes and files change them there, and the session's signals
// come back to redraw the gel or mark the map as out of date. Slow work goes through work_, and
// the button handlers and event filters run inside errors_.
struct ColumnSpec {
    int width;
    int minimum;
    int maximum;
};

// "End" asks for a minimum above its maximum; the maximum wins, as the
// minimum is applied first.
constexpr ColumnSpec kTableColumns[] = {{110, 70, 150}, {100, 100, 100}, {100, 150, 100}};

// Copies row by row, because a QImage row begins where scanLine says, while the raster's rows
// follow each other without gaps: row y begins at element y * width. Casting y first does that
// product in size_t, so a large raster cannot overflow 32 bits.
QImage ImageOf(const MapRaster& raster) {
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < raster.height; ++y) {
        std::memcpy(image.scanLine(y),
                    raster.pixels.data() + static_cast<std::size_t>(y) * raster.width,
                    static_cast<std::size_t>(raster.width) * sizeof(uint32_t));
    }
    return image;
}

// Fires the handler only when the button goes from unchecked to checked,
// whether the user or the code checked it.
void ConnectChecked(QRadioButton* button, ErrorReporter& errors, QWidget* window,
                    std::function<void()> handler) {
    // The window is the connection's context object, so the connection ends when the window is
    // destroyed.
    QObject::connect(button, &QRadioButton::toggled, window,
                     [&errors, window, handler = std::move(handler)](bool checked) {
                         // Choosing one radio button unchecks another, which then sends toggled
                         // with false. Without this test the view being left would be shown again
                         // as well.
                         if (checked) {
                             errors.Run(window, handler);
                         }
                     });
}

// Writes the picture as a PNG file through the encoder the command line
// uses, so that a map saved here and one written by `map --picture` are the
// same bytes. The image is encoded in memory first and the bytes written
// atomically, so a failed save leaves what stood at the path before as it
// was.
void WritePicture(const std::string& path, const QImage& picture) {
    const std::string bytes = EncodePng(picture);
    WriteFileAtomically(path, [&bytes](std::ostream& out) { out << bytes; });
}

}  // namespace

TMapForm::TMapForm(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors)
    : QWidget(nullptr, Qt::Window),
      SaveDialog1(dialogs, FileDialogKind::Save),
      SavePictureDialog(dialogs, FileDialogKind::Save),
      OpenGelDialog(dialogs, FileDialogKind::Open),
      SaveGelDialog(dialogs, FileDialogKind::Save),
      session_(session),
      dialogs_(dialogs),
      errors_(errors) {
    setObjectName("MapForm");
    setWindowTitle("MapForm");
    setGeometry(18, 30, 690, 540);
    setFont(WrittenFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    SavePictureDialog.Settings().title = "Save Picture";
    // Creates the widgets that the connections below use, so it has to come before them.
    BuildControls();
    ConnectChecked(RadioButton1, errors_, this, [this] { RadioButton1Click(); });
    ConnectChecked(RadioButton2, errors_, this, [this] { RadioButton2Click(); });
    ConnectChecked(RadioButton3, errors_, this, [this] { RadioButton3Click(); });
    ConnectChecked(RadioButton4, errors_, this, [this] { RadioButton4Click(); });
    ConnectClick(SaveFragmentsButton, errors_, this, [this] { SaveFragmentsButtonClick(); });
    ConnectClick(SavePictureButton, errors_, this, [this] { SavePictureButtonClick(); });
    ConnectClick(OpenGelButton, errors_, this, [this] { OpenGelButtonClick(); });
    ConnectClick(SaveGelButton, errors_, this, [this] { SaveGelButtonClick(); });
    ConnectClick(TypeBandsButton, errors_, this, [this] { TypeBandsButtonClick(); });
    ConnectClick(LocateButton, errors_, this, [this] { LocateButtonClick(); });
    // Escape closes the window, as its close box does; the map stays.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // This signal and the next two leave the drawn views as they are and only lay a notice over
    // them. The views still agree with pictureMap_, the map they were drawn from, until ShowMap
    // brings a new one.
    connect(&session_, &MappingSession::SequenceChanged, this,
            [this] { MarkStale("the sequence was changed"); });
    connect(&session_, &MappingSession::DigestChanged, this,
            [this] { MarkStale("the options were changed"); });
    connect(&session_, &MappingSession::ConditionsChanged, this,
            [this] { MarkStale("the conditions were changed"); });
    connect(&session_, &MappingSession::ObservedChanged, this, [this] {
        // Before the gel has been drawn there is nothing to bring up to date: its first drawing
        // reads the session's bands itself.
        if (gelDrawn_) {
            errors_.Run(this, [this] { DrawGel(); });
        }
    });
    connect(&session_, &MappingSession::LocatingChanged, this, [this] {
        // Only the gel's default line shows the locating settings, so the other views need no
        // update. isHidden tells which view is chosen even while the whole window is closed, when
        // isVisible would be false for all of them.
        if (!GelScroll->isHidden()) {
            ShowPointerLine({});
        }
    });
}

void TMapForm::BuildControls() {
    Map = new QLabel(this);
    Map->setObjectName("Map");
    Map->setGeometry(8, 0, kMapPictureWidth, kMapPictureHeight);
    Map->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Map->setScaledContents(false);
    // Without tracking, Qt sends mouse moves only while a button is held, and the readout would
    // not follow the pointer.
    Map->setMouseTracking(true);
    RadioButton1 = new QRadioButton("&Map", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setToolTip("Show the map as a picture of the whole sequence");
    RadioButton1->setGeometry(24, 456, 113, 17);
    RadioButton2 = new QRadioButton("T&able", this);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setToolTip("Show the map's regions as a table");
    RadioButton2->setGeometry(160, 456, 113, 17);
    // Under Map, clear of the buttons and the readout.
    RadioButton3 = new QRadioButton("&Gel", this);
    RadioButton3->setObjectName("RadioButton3");
    RadioButton3->setToolTip("Show the virtual gel of the checked enzymes' digests");
    RadioButton3->setGeometry(24, 480, 113, 17);
    // A gel too wide for the picture's place scrolls sideways, so that each
    // lane keeps room for its label.
    GelScroll = new QScrollArea(this);
    GelScroll->setObjectName("GelScroll");
    GelScroll->setGeometry(Map->geometry());
    GelScroll->setFrameShape(QFrame::NoFrame);
    GelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Gel = new GelView(GelScroll);
    Gel->resize(Map->size());
    GelScroll->setWidget(Gel);
    GelScroll->hide();
    // Below the Gel choice, clear of the gel's buttons.
    RadioButton4 = new QRadioButton("Pla&smid", this);
    RadioButton4->setObjectName("RadioButton4");
    RadioButton4->setToolTip(
        "Show the plasmid map: the molecule with its features, the checked enzymes' sites and "
        "the map's regions");
    RadioButton4->setGeometry(24, 500, 113, 17);
    Plasmid = new PlasmidView(this);
    Plasmid->setGeometry(Map->geometry());
    Plasmid->hide();
    FrTable = new QTableView(this);
    FrTable->setObjectName("FrTable");
    FrTable->setGeometry(144, 104, 377, 249);
    FrTable->setModel(&table_);
    FrTable->verticalHeader()->hide();
    FrTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FrTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A cell can therefore still hold an open edit when the report is saved, which is why
    // SaveFragmentsButtonClick commits it before reading the rows.
    FrTable->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    FrTable->setShowGrid(false);
    // Rows at the height of their text, so the table shows as many as fit.
    FrTable->verticalHeader()->setMinimumSectionSize(1);
    FrTable->verticalHeader()->setDefaultSectionSize(FrTable->fontMetrics().height() + 4);
    FrTable->setWordWrap(false);
    QHeaderView* header = FrTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(10);
    for (int column = 0; column < 3; ++column) {
        const ColumnSpec& spec = kTableColumns[column];
        // For the last column this gives max(100, 150) = 150, then min(150, 100) = 100; for the
        // first, max(110, 70) = 110, then min(110, 150) = 110. std::clamp will not do here, as its
        // behaviour is undefined when the minimum is above the maximum.
        header->resizeSection(column, std::min(std::max(spec.width, spec.minimum), spec.maximum));
        LimitColumnWidth(*header, column, spec.minimum, spec.maximum);
    }
    FrTable->hide();
    SaveFragmentsButton = NamedButton(this, "SaveFragmentsButton", "Save Fragments &List",
                                      "Write the regions of the table to a fragment report (*.F)");
    SaveFragmentsButton->setGeometry(280, 432, 177, 25);
    // Between the picture and the buttons, as wide as the picture.
    PointerLabel = NamedLabel(this, "PointerLabel", "");
    // Two lines fit above the buttons: a long readout wraps rather than
    // being cut mid-word.
    PointerLabel->setGeometry(8, 403, kMapPictureWidth, 28);
    PointerLabel->setWordWrap(true);
    PointerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Right of the fragments button; disabled until a picture is drawn.
    SavePictureButton =
        NamedButton(this, "SavePictureButton", "Save &Picture",
                    "Save the map, or the whole gel or the plasmid map when it is shown, as PNG");
    SavePictureButton->setGeometry(480, 432, 120, 25);
    SavePictureButton->setEnabled(false);
    // Has to follow the creation of PointerLabel, whose geometry the working label takes over.
    BuildGelControls();
    // Only now, as the filter writes to the readout.
    Map->installEventFilter(this);
    Gel->installEventFilter(this);
    Plasmid->installEventFilter(this);
}

// Right of the Gel choice, under the buttons above: what the gel showed in,
// out and typed, and Locate, which works from it.
void TMapForm::BuildGelControls() {
    OpenGelButton = NamedButton(this, "OpenGelButton", "&Open Gel...",
                                "Read the bands seen on the mutant's gel from a file (*.GEL)");
    OpenGelButton->setGeometry(160, 476, 90, 25);
    SaveGelButton = NamedButton(this, "SaveGelButton", "Sa&ve Gel...",
                                "Save the bands read so far to a file (*.GEL)");
    SaveGelButton->setGeometry(256, 476, 90, 25);
    TypeBandsButton = NamedButton(this, "TypeBandsButton", "&Type Bands...",
                                  "Type the sizes of the bands one lane showed");
    TypeBandsButton->setGeometry(352, 476, 100, 25);
    LocateButton =
        NamedButton(this, "LocateButton", "Lo&cate",
                    "Find where the change lies from the bands read, and the digest to run next");
    LocateButton->setGeometry(480, 476, 120, 25);
    // Over the top of the views, shown only while the map is out of date.
    StaleLabel = NamedLabel(this, "StaleLabel", "");
    StaleLabel->setGeometry(8, 0, kMapPictureWidth, 20);
    StaleLabel->setStyleSheet("background: #fff3b0; color: black; padding-left: 4px;");
    StaleLabel->hide();
    // Over the pointer line, while long work runs.
    WorkingLabel = NamedLabel(this, "WorkingLabel", "");
    WorkingLabel->setGeometry(PointerLabel->geometry());
    WorkingLabel->setAutoFillBackground(true);
    WorkingLabel->hide();
    // The map, gel and plasmid drawings and the locate controls share this one object, so
    // WorkingLabel serves them all. It is assigned here because the label has to exist first.
    work_ = BackgroundWork(WorkingLabel, &errors_);
    OpenGelDialog.Settings().title = "Open Gel";
    SaveGelDialog.Settings().title = "Save Gel";
    // Right of the buttons, how the gel is run.
    GelRunBoxes = new GelRunControls(this);
    GelRunBoxes->move(606, 432);
    // Under Locate, what it reads the gel with.
    LocateBoxes = new LocateControls(this, session_, dialogs_, errors_, work_);
    LocateBoxes->move(160, 506);
    // A change in how the gel is run draws again from gelLanes_, without a new digest. Before the
    // first drawing nothing is needed, as DrawGel reads the boxes itself.
    connect(GelRunBoxes, &GelRunControls::Changed, this, [this] {
        if (gelDrawn_) {
            errors_.Run(this, [this] { DrawGel(); });
        }
    });
}

// Takes over a newly built map and goes back to the picture. pictureMap_ is replaced only after
// the table is filled and the picture drawn: should the drawing throw, the pointer readouts still
// use the map that the old picture shows.
void TMapForm::ShowMap(BuiltMap map) {
    // The table's own copy of millions of regions is made off the event
    // thread too.
    table_.ShowRegions(work_.Run([&] { return map.regions; }), map.explain);
    show();
    raise();
    activateWindow();
    Draw(map.regions, map.length);
    // Nothing can fail from here on between the new picture and the map it
    // was drawn from.
    pictureMap_ = std::move(map);
    // Lowering these flags is enough to drop the old gel and plasmid map: both are made afresh
    // from the new map when they are next chosen.
    gelDrawn_ = false;
    plasmidDrawn_ = false;
    StaleLabel->hide();
    ShowPointerLine({});
    SavePictureButton->setEnabled(true);
    // If another view was up, this sends toggled and RadioButton1Click brings the picture forward.
    // If the button was checked already, no signal comes, and the picture is in view anyway.
    RadioButton1->setChecked(true);
}

void TMapForm::Draw(const RegionList& regions, int32_t n) {
    // Millions of regions take a while to lay out; the window shows
    // meanwhile, with the table already filled.
    const QSize size = Map->size();
    // The work gets the label's size as a plain value and returns a QImage, because widgets and
    // pixmaps belong to the GUI thread. The pixmap is made only after the result is back.
    picture_ = work_.Run(
        [&] { return ImageOf(ReplayMap(MapLayout(size.width(), size.height(), n, regions))); });
    Map->setPixmap(QPixmap::fromImage(picture_));
}

// Turns a point in the label's coordinates into a sequence position, or into nothing before a map
// is drawn and outside the bitmap. The right and lower bounds are exclusive: in a bitmap 100
// pixels wide, x = 99 still counts and x = 100 does not.
std::optional<int32_t> TMapForm::PositionAt(const QPoint& point) const {
    if (picture_.isNull() || pictureMap_.length <= 0) {
        return std::nullopt;
    }
    // The bitmap is shown unscaled from the top-left corner of the contents.
    const QPoint pixel = point - Map->contentsRect().topLeft();
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= picture_.width() ||
        pixel.y() >= picture_.height()) {
        return std::nullopt;
    }
    return PositionAtPixel(picture_.width(), picture_.height(), pictureMap_.length, pixel.x(),
                           pixel.y());
}

QString TMapForm::PointerText(const QPoint& point) const {
    const std::optional<int32_t> position = PositionAt(point);
    return position ? PositionReadout(*position) : QString();
}

// Shared by the picture and the plasmid map, so that both word a position alike. The features are
// read out whether or not a region holds the position; the map's note goes only with a region.
QString TMapForm::PositionReadout(int32_t position) const {
    // A region whose ends are both this position asks for the features at that single base. The
    // function may be unset, hence the test before the call.
    const std::string features =
        pictureMap_.features ? pictureMap_.features(Region{position, position}) : std::string();
    const QString featuresText = features.empty() ? QString() : "; " + ToQt(features);
    const std::optional<std::size_t> index = RegionHolding(pictureMap_.regions, position);
    if (!index) {
        return QString("Position %1: no region").arg(position) + featuresText;
    }
    const Region& region = pictureMap_.regions[*index];
    const QString note = pictureMap_.note.empty() ? QString() : "; " + ToQt(pictureMap_.note);
    // The index counts from 0 and the readout from 1: position 200 in the first region, 120..340,
    // reads "Position 200: region 1 (120..340)".
    return QString("Position %1: region %2 (%3..%4)")
               .arg(position)
               .arg(*index + 1)
               .arg(region.First)
               .arg(region.Last) +
           note + featuresText;
}

QString TMapForm::PictureToolTip(const QPoint& point) const {
    const std::optional<int32_t> position = PositionAt(point);
    return position ? RegionTipAt(*position) : QString();
}

QString TMapForm::RegionTipAt(int32_t position) const {
    const std::optional<std::size_t> index = RegionHolding(pictureMap_.regions, position);
    if (!index) {
        // An empty text means no tip: FollowPointer then hides a tip that is still up.
        return {};
    }
    return RegionToolTip(*index + 1, pictureMap_.regions[*index], pictureMap_.explain);
}

QString TMapForm::PlasmidPointerText(const QPoint& point) const {
    const PlasmidSpot spot = Plasmid->SpotAt(point);
    // A label comes first: over one, its text is read out even if the spot also has a position,
    // and PlasmidToolTip gives no region tip there.
    if (spot.label) {
        return "Sites: " + ToQt(Plasmid->Layout().labels[*spot.label].text);
    }
    if (!spot.position) {
        return {};
    }
    const QString sites = Plasmid->SitesNear(*spot.position);
    return PositionReadout(static_cast<int32_t>(*spot.position)) +
           (sites.isEmpty() ? QString() : "; sites: " + sites);
}

QString TMapForm::PlasmidToolTip(const QPoint& point) const {
    const PlasmidSpot spot = Plasmid->SpotAt(point);
    return spot.position && !spot.label ? RegionTipAt(static_cast<int32_t>(*spot.position))
                                        : QString();
}

// Serves the three views that BuildControls registered. The event's type alone decides whether it
// stops here, so a tooltip request ends here even when there was no tip to show, while moves and
// paint events still reach the view.
bool TMapForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Plasmid) {
        errors_.Run(this, [this, event] { HandlePlasmidEvent(*event); });
        return event->type() == QEvent::ToolTip;
    }
    if (watched == Gel) {
        errors_.Run(this, [this, event] { HandleGelEvent(*event); });
        return event->type() == QEvent::ToolTip;
    }
    if (watched != Map) {
        return QWidget::eventFilter(watched, event);
    }
    errors_.Run(this, [this, event] { HandlePictureEvent(*event); });
    // A tooltip event is answered here; the others go on to the picture.
    return event->type() == QEvent::ToolTip;
}

void TMapForm::HandlePictureEvent(QEvent& event) {
    FollowPointer(
        event, *Map, [this](const QPoint& point) { return PointerText(point); },
        [this](const QPoint& point) { return PictureToolTip(point); });
}

void TMapForm::HandlePlasmidEvent(QEvent& event) {
    FollowPointer(
        event, *Plasmid, [this](const QPoint& point) { return PlasmidPointerText(point); },
        [this](const QPoint& point) { return PlasmidToolTip(point); });
}

void TMapForm::HandleGelEvent(QEvent& event) {
    // A press is dealt with here because FollowPointer has no case for it. Only the left button
    // edits bands; a press of another button changes nothing.
    if (event.type() == QEvent::MouseButtonPress) {
        const auto& press = static_cast<QMouseEvent&>(event);
        if (press.button() == Qt::LeftButton) {
            GelClick(press.position().toPoint());
        }
        return;
    }
    const auto band = [this](const QPoint& point) { return Gel->BandTextAt(point); };
    FollowPointer(
        event, *Gel, [this](const QPoint& point) { return GelPointerText(point); }, band);
}

QString TMapForm::GelPointerText(const QPoint& point) const {
    const auto spot = Gel->ObservedSpotAt(point);
    // Away from the observed lanes a click does nothing, so the line falls back to the text of the
    // band at this point.
    if (!spot) {
        return Gel->BandTextAt(point);
    }
    const QString lane = ToQt(spot->entry) + " seen: ";
    // An existing band is tested before a free size, in the same order as in GelClick. The two
    // must stay in step, or the line would announce something other than what the click does.
    if (spot->band) {
        return lane + QString("%1 bp; a click takes the band away").arg(*spot->band);
    }
    if (spot->size) {
        return lane + QString("a click adds a band of %1 bp").arg(*spot->size);
    }
    return lane + "no size here";
}

void TMapForm::GelClick(const QPoint& point) {
    const auto spot = Gel->ObservedSpotAt(point);
    if (!spot) {
        return;
    }
    // Only the session is changed here; the redrawing is left to the ObservedChanged handler set
    // up in the constructor.
    if (spot->band) {
        session_.RemoveObservedBand(spot->entry, *spot->band);
    } else if (spot->size) {
        session_.AddObservedBand(spot->entry, *spot->size);
    }
    // The text is asked for again, because the click may have reversed what the next one would do
    // at the same point: a band just added can now be taken away.
    ShowPointerLine(GelPointerText(point));
}

// An empty text asks for the default line: the locating settings if the gel is the chosen view and
// there are any, otherwise the reason the map is empty.
void TMapForm::ShowPointerLine(const QString& text) {
    if (!text.isEmpty()) {
        PointerLabel->setText(text);
        return;
    }
    const std::string settings = SettingsLine(session_.Locating());
    const bool overGel = !GelScroll->isHidden() && !settings.empty();
    PointerLabel->setText(ToQt(overGel ? settings : pictureMap_.emptyReason));
}

void TMapForm::MarkStale(const char* what) {
    if (picture_.isNull()) {
        return;  // no map shown yet
    }
    // A later change overwrites the reason, so the notice names the latest one. It stays up until
    // ShowMap hides it.
    StaleLabel->setText(QString("The map no longer matches: %1.").arg(what));
    StaleLabel->show();
    StaleLabel->raise();
}

// The pointer handling that the three views share; they differ only in the two functions passed
// in. Both get points in the view's own coordinates, while the tip itself is placed by the event's
// global position.
void TMapForm::FollowPointer(QEvent& event, QWidget& view,
                             const std::function<QString(const QPoint&)>& readout,
                             const std::function<QString(const QPoint&)>& toolTip) {
    switch (event.type()) {
        case QEvent::MouseMove:
            ShowPointerLine(readout(static_cast<QMouseEvent&>(event).position().toPoint()));
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            ShowPointerLine({});
            break;
        case QEvent::ToolTip: {
            const auto& help = static_cast<QHelpEvent&>(event);
            const QString tip = toolTip(help.pos());
            if (tip.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help.globalPos(), WrappedToolTip(tip), &view);
            }
            break;
        }
        default:
            break;
    }
}

// The view passed in must be one of the four, as all others are hidden. The line is reset last,
// because its default depends on whether the gel is hidden by then.
void TMapForm::ShowView(QWidget* view) {
    for (QWidget* each : {static_cast<QWidget*>(Map), static_cast<QWidget*>(FrTable),
                          static_cast<QWidget*>(GelScroll), static_cast<QWidget*>(Plasmid)}) {
        each->setVisible(each == view);
    }
    ShowPointerLine({});
}

void TMapForm::RadioButton1Click() {
    ShowView(Map);
}

void TMapForm::RadioButton2Click() {
    ShowView(FrTable);
}

void TMapForm::RadioButton3Click() {
    try {
        // Read at each choice of the gel, not once at the start, so a ladder file changed in the
        // meantime counts the next time the gel is chosen.
        ReadLadders();
    } catch (...) {
        // Checking the first button runs RadioButton1Click at once, so the button and the view
        // agree again before the error travels on to the reporter that ConnectChecked runs this
        // handler in.
        RadioButton1->setChecked(true);
        throw;
    }
    // The lanes are made once for each map and kept in gelLanes_ for later redraws.
    if (!gelDrawn_ && pictureMap_.makeGel) {
        try {
            gelLanes_ = work_.Run(pictureMap_.makeGel);
            DrawGel();
        } catch (...) {
            RadioButton1->setChecked(true);  // the map stays in view
            throw;
        }
        // Set only once the drawing has succeeded. After a failure the next choice of the gel
        // tries again, and until then the signals that would redraw it do nothing.
        gelDrawn_ = true;
    }
    ShowView(GelScroll);
}

void TMapForm::RadioButton4Click() {
    if (!plasmidDrawn_ && pictureMap_.makePlasmid) {
        try {
            const QSize size = Plasmid->size();
            // Building the map, giving it the regions and drawing it all happen in the background
            // work; only Show touches the widget. The regions are taken from pictureMap_, so this
            // view marks the same ones as the picture.
            Plasmid->Show(work_.Run([&] {
                PlasmidMap map = pictureMap_.makePlasmid();
                map.regions = pictureMap_.regions;
                return PlasmidView::Draw(std::move(map), size);
            }));
        } catch (...) {
            RadioButton1->setChecked(true);  // the map stays in view
            throw;
        }
        plasmidDrawn_ = true;
    }
    ShowView(Plasmid);
}

void TMapForm::SaveFragmentsButtonClick() {
    SaveDialog1.SetPlace(DataFolder(session_.WorkFolder(), "F"), "Fragment Files|*.F", "F");
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    // Text still open in a cell's editor is not in the model yet. Without this step the report
    // would be written from the old value.
    CommitPendingEdit(*FrTable);
    WriteFragmentReport(
        SaveDialog1.FileName(),
        MakeFragmentReport(table_.Rows(), session_.SequenceFileText(), session_.Conditions()));
}

void TMapForm::SavePictureButtonClick() {
    // No picture before the first drawing; the button is disabled until then.
    if (picture_.isNull()) {
        return;
    }
    SavePictureDialog.SetPlace(DataFolder(session_.WorkFolder(), "F"), "PNG pictures|*.png", "png");
    if (!SavePictureDialog.Execute(this)) {
        return;
    }
    // The view shown is saved: the gel or the plasmid map when it is, else
    // the map picture.
    const bool gelShown = RadioButton3->isChecked() && !Gel->Image().isNull();
    // A view counts only once it has an image. If the gel or the plasmid map is chosen but was
    // never drawn, the map picture is saved instead.
    const bool plasmidShown = RadioButton4->isChecked() && !Plasmid->Image().isNull();
    WritePicture(SavePictureDialog.FileName(), gelShown       ? Gel->Image()
                                               : plasmidShown ? Plasmid->Image()
                                                              : picture_);
}

void TMapForm::ReadLadders() {
    const std::string path =
        (std::filesystem::path(session_.WorkFolder()) / kUserLaddersFileName).string();
    std::error_code error;
    // This form of exists reports trouble through the error code instead of throwing, so a path
    // that cannot be looked up counts as no file and the shipped ladders are used alone.
    GelRunBoxes->SetLadders(std::filesystem::exists(path, error)
                                ? WithUserLadders(ShippedLadders(), ReadLaddersFile(path))
                                : ShippedLadders());
}

void TMapForm::DrawGel() {
    // The sizes, the ladder and the run settings are read from the widgets before the work starts,
    // since the background work must not touch widgets.
    const QSize size = GelScroll->size();
    const int barHeight = GelScroll->horizontalScrollBar()->sizeHint().height();
    const Ladder ladder = GelRunBoxes->ChosenLadder();
    const GelRun run = GelRunBoxes->Run();
    // A genome's lanes hold millions of fragments: even their copy is made
    // off the event thread.
    Gel->Show(work_.Run([&] {
        // Works on a copy so that gelLanes_ stays as the digest made it, and each redraw starts
        // from the same lanes whatever ladder or bands were shown before.
        std::vector<GelLane> lanes = gelLanes_;
        for (GelLane& lane : lanes) {
            // A ladder lane is swapped for the ladder chosen now, which lets a new choice show
            // without another digest.
            if (lane.kind == GelLane::Kind::Ladder) {
                lane = LadderLane(ladder);
            }
        }
        // The observed lanes are matched with the conditions kept in the map, not with the
        // session's present ones: those may have changed since, while the predicted lanes still
        // belong to the map.
        return GelView::Draw(
            pictureMap_.conditions
                ? WithObservedLanes(lanes, *pictureMap_.conditions, session_.ObservedBands())
                : std::move(lanes),
            size, barHeight, run);
    }));
}

void TMapForm::OpenGelButtonClick() {
    OpenGelDialog.SetPlace(DataFolder(session_.WorkFolder(), "GEL"), "Observed Bands|*.GEL", "GEL");
    if (!OpenGelDialog.Execute(this)) {
        return;
    }
    const std::string path = OpenGelDialog.FileName();
    std::vector<ObservedBand> bands = ReadObservedBandsFile(path);
    // Refused before anything changes: a band of no checked entry, or no size.
    MatchObservedBands(bands, session_.Conditions(), path);
    session_.SetObservedBands(std::move(bands));
}

void TMapForm::SaveGelButtonClick() {
    SaveGelDialog.SetPlace(DataFolder(session_.WorkFolder(), "GEL"), "Observed Bands|*.GEL", "GEL");
    if (!SaveGelDialog.Execute(this)) {
        return;
    }
    // The bands come from the session, not from the drawn gel, so they can be saved before the gel
    // has ever been shown.
    WriteObservedBandsFile(SaveGelDialog.FileName(), session_.ObservedBands());
}

void TMapForm::TypeBandsButtonClick() {
    std::vector<std::string> names;
    for (const EnzymeEntry& entry : session_.Conditions().entries) {
        if (entry.checked) {
            names.push_back(entry.name);
        }
    }
    // With no checked entry, names[lane] below would read past the end of an empty list.
    if (names.empty()) {
        throw Error("No entry is checked, so no lane can be read");
    }
    std::size_t lane = 0;
    // A single checked entry leaves nothing to choose, so lane stays 0 and the question is
    // skipped.
    if (names.size() > 1) {
        const auto chosen = dialogs_.ChooseItem(this, {.caption = "Type Bands",
                                                       .prompt = "The lane the bands were seen in:",
                                                       .items = names});
        if (!chosen) {
            return;
        }
        lane = *chosen;
    }
    // What is typed replaces all the lane's bands, so the present sizes are offered as the
    // starting text: with "1900 2500" shown, adding 700 to it keeps the other two.
    const auto typed = dialogs_.AskText(
        this, {.caption = "Type Bands",
               .prompt = "Sizes of the bands seen in the lane of " + names[lane] + " (bp):",
               .defaultText = ObservedSizesText(session_.ObservedBands(), names[lane]),
               .maxLength = 1000});
    // A cancelled dialog changes nothing. The sizes are read before the session is called, so if
    // the text is refused with an error, the lane keeps its old bands.
    if (typed) {
        session_.ReplaceObservedBands(names[lane], ReadTypedSizes(*typed));
    }
}

// The window only passes the request on; the search itself is left to whoever is connected to the
// signal.
void TMapForm::LocateButtonClick() {
    emit LocateRequested();
}

}  // namespace tessaly::ui
