// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fixed_column_grid.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

namespace tessaly::ui {

bool FixedColumnGrid::InFixedColumn(const QMouseEvent* event) const {
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && index.column() == 0;
}

void FixedColumnGrid::mousePressEvent(QMouseEvent* event) {
    if (InFixedColumn(event)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void FixedColumnGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (InFixedColumn(event)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

QModelIndex FixedColumnGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && next.column() == 0 && model() != nullptr && model()->columnCount() > 1) {
        // Into the fixed column: stay in the first free one.
        return next.siblingAtColumn(1);
    }
    return next;
}

void FixedColumnGrid::focusInEvent(QFocusEvent* event) {
    if (model() != nullptr && model()->rowCount() > 0 && model()->columnCount() > 1 &&
        (!currentIndex().isValid() || currentIndex().column() == 0)) {
        const int row = currentIndex().isValid() ? currentIndex().row() : 0;
        selectionModel()->setCurrentIndex(model()->index(row, 1), QItemSelectionModel::NoUpdate);
    }
    QTableView::focusInEvent(event);
}

}  // namespace tessaly::ui
