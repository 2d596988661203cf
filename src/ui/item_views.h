// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QTreeView;
class QWidget;

namespace tessaly::ui {

// Writes the text being typed in an open cell editor into the model, as if
// the user had left the cell, so that a button pressed meanwhile sees it.
void CommitPendingEdit(QAbstractItemView& view);

// A list view in report style over the model: rows with column headers that
// report clicks, no tree decoration, and no sorting of its own (a header click
// orders the list itself).
QTreeView* MakeReportList(QWidget* parent, const char* name, QAbstractItemModel* model);

// Sets the focus order of the controls, first to last.
void SetTabOrder(std::initializer_list<QWidget*> controls);

// Keeps a column's width between the limits whatever the user drags; the
// minimum is applied first, then the maximum.
void LimitColumnWidth(QHeaderView& header, int section, int minimum, int maximum);

}  // namespace tessaly::ui
