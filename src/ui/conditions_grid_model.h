// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

#include "domain/enzyme_entry.h"

namespace tessaly::ui {

// The conditions editor's cells: the headings above, one row per entry
// below them. The name column is fixed: shown, but neither selectable nor
// editable. Cells hold text; nothing checks what is typed.
class ConditionsGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using Row = std::array<std::string, kColumnCount>;
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Fill(const std::vector<EnzymeEntry>& entries);
    const std::vector<Row>& Rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
};

}  // namespace tessaly::ui
