#include "ui/Map.h"

#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <cstring>

#include "analysis/map_layout.h"
#include "files/fragment_report.h"
#include "ui/Unit1.h"
#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/handlers.h"
#include "ui/item_views.h"

namespace tessaly::ui {

namespace {

struct ColumnSpec {
    int width;
    int minimum;
    int maximum;
};

// "End" asks for a minimum above its maximum; the maximum wins, as the
// minimum is applied first.
constexpr ColumnSpec kTableColumns[] = {{110, 70, 150}, {100, 100, 100}, {100, 150, 100}};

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
    QObject::connect(button, &QRadioButton::toggled, window,
                     [&errors, window, handler = std::move(handler)](bool checked) {
                         if (checked) {
                             errors.Run(window, handler);
                         }
                     });
}

}  // namespace

TMapForm::TMapForm(UserDialogs& dialogs, ErrorReporter& errors)
    : QWidget(nullptr, Qt::Window), SaveDialog1(dialogs, FileDialogKind::Save), errors_(errors) {
    setObjectName("MapForm");
    setWindowTitle("MapForm");
    setGeometry(18, 30, 690, 520);
    setFont(QFont("MS Sans Serif", 8));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    BuildControls();
    ConnectChecked(RadioButton1, errors_, this, [this] { RadioButton1Click(); });
    ConnectChecked(RadioButton2, errors_, this, [this] { RadioButton2Click(); });
    ConnectClick(SaveFragmentsButton, errors_, this, [this] { SaveFragmentsButtonClick(); });
}

void TMapForm::BuildControls() {
    Map = new QLabel(this);
    Map->setObjectName("Map");
    Map->setGeometry(8, 0, 641, 401);
    Map->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Map->setScaledContents(false);
    RadioButton1 = new QRadioButton("Map", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setGeometry(24, 456, 113, 17);
    RadioButton2 = new QRadioButton("Table", this);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setGeometry(160, 456, 113, 17);
    FrTable = new QTableView(this);
    FrTable->setObjectName("FrTable");
    FrTable->setGeometry(144, 104, 377, 249);
    FrTable->setModel(&table_);
    FrTable->verticalHeader()->hide();
    FrTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FrTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FrTable->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    FrTable->setShowGrid(false);
    FrTable->setWordWrap(false);
    QHeaderView* header = FrTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(10);
    for (int column = 0; column < 3; ++column) {
        const ColumnSpec& spec = kTableColumns[column];
        header->resizeSection(column, std::min(std::max(spec.width, spec.minimum), spec.maximum));
        LimitColumnWidth(*header, column, spec.minimum, spec.maximum);
    }
    FrTable->hide();
    SaveFragmentsButton = NamedButton(this, "SaveFragmentsButton", "Save Fragments List");
    SaveFragmentsButton->setGeometry(280, 432, 177, 25);
}

void TMapForm::ShowRegions(const RegionList& regions, int32_t n) {
    table_.ShowRegions(regions);
    show();
    raise();
    activateWindow();
    Draw(regions, n);
    RadioButton1->setChecked(true);
}

void TMapForm::Draw(const RegionList& regions, int32_t n) {
    const MapPicture layout = MapLayout(Map->width(), Map->height(), n, regions);
    picture_ = ImageOf(ReplayMap(layout));
    Map->setPixmap(QPixmap::fromImage(picture_));
}

void TMapForm::RadioButton1Click() {
    Map->show();
    FrTable->hide();
}

void TMapForm::RadioButton2Click() {
    Map->hide();
    FrTable->show();
}

void TMapForm::SaveFragmentsButtonClick() {
    SaveDialog1.SetPlace(DataFolder(mainWindow_->WorkFolder(), "F"), "Fragment Files|*.F", "F");
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    CommitPendingEdit(*FrTable);
    FragmentReport report;
    report.tableCaptions = kRegionTableCaptions;
    report.tableRows = table_.Rows();
    report.sequenceFileText = mainWindow_->SequenceFileText();
    report.listCaptions.assign(kConditionsColumnCaptions.begin(), kConditionsColumnCaptions.end());
    report.entries = mainWindow_->Conditions().entries;
    WriteFragmentReport(SaveDialog1.FileName(), report);
}

}  // namespace tessaly::ui
