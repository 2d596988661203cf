// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "domain/enzyme_entry.h"
#include "ui/conditions_grid_model.h"
#include "ui/error_reporter.h"
#include "ui/mapping_session.h"

class QPushButton;
class QTableView;

namespace tessaly::ui {

// The conditions editor: the whole conditions list as a grid of text cells.
// OK writes the grid back over the session's list (entries with an empty name are
// dropped, all come back unchecked); the close box discards the edits.
class TForm3 : public QWidget {
    Q_OBJECT

  public:
    TForm3(MappingSession& session, ErrorReporter& errors);

    void Fill(const std::vector<EnzymeEntry>& entries);
    // The grid as the user sees it: row 0 the headings, then one row per entry.
    int RowCount() const;
    std::string Cell(int column, int row) const;

    void Button1Click();

    QTableView* REditing;
    QPushButton* Button1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    MappingSession& session_;
    ErrorReporter& errors_;
    ConditionsGridModel grid_;
};

}  // namespace tessaly::ui
