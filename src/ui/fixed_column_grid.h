// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

namespace tessaly::ui {

// A grid whose first column is fixed, like its row of captions: a click
// there, or a move of the cursor into it, leaves the current cell where it
// is, so the column takes neither the focus frame nor the selection.
class FixedColumnGrid : public QTableView {
    Q_OBJECT

  public:
    using QTableView::QTableView;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    bool InFixedColumn(const QMouseEvent* event) const;
};

}  // namespace tessaly::ui
