#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "analysis/region.h"

namespace tessaly::ui {

// The map table's rows as plain texts: number, beginning, end. The number
// can be edited in place, and the fragment report writes what is shown.
class RegionTableModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void ShowRegions(const RegionList& regions);
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

  private:
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace tessaly::ui
