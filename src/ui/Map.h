#pragma once

#include <QImage>
#include <QWidget>

#include "analysis/region.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/region_table_model.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tessaly::ui {

class TKMapping;

// The map window: the last map as a picture (white regions on the black
// strip of the whole sequence) or as a table, and the fragment report.
class TMapForm : public QWidget {
  public:
    TMapForm(UserDialogs& dialogs, ErrorReporter& errors);
    void Connect(TKMapping* mainWindow) { mainWindow_ = mainWindow; }

    // Fills the table, shows the window, draws the picture for a sequence of
    // n positions and selects the map view; a failed drawing leaves the
    // picture and the view as they were.
    void ShowRegions(const RegionList& regions, int32_t n);
    const QImage& Picture() const { return picture_; }
    RegionTableModel& Table() { return table_; }

    void RadioButton1Click();
    void RadioButton2Click();
    void SaveFragmentsButtonClick();

    QLabel* Map;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QTableView* FrTable;
    QPushButton* SaveFragmentsButton;
    FileDialog SaveDialog1;

  private:
    void BuildControls();
    void Draw(const RegionList& regions, int32_t n);

    ErrorReporter& errors_;
    TKMapping* mainWindow_ = nullptr;
    RegionTableModel table_;
    QImage picture_;
};

}  // namespace tessaly::ui
