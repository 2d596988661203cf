#pragma once

class QAbstractItemView;
class QHeaderView;

namespace tessaly::ui {

// Writes the text being typed in an open cell editor into the model, as if
// the user had left the cell, so that a button pressed meanwhile sees it.
void CommitPendingEdit(QAbstractItemView& view);

// Keeps a column's width between the limits whatever the user drags; the
// minimum is applied first, then the maximum.
void LimitColumnWidth(QHeaderView& header, int section, int minimum, int maximum);

}  // namespace tessaly::ui
