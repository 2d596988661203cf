#pragma once

#include <QAbstractTableModel>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/region.h"

namespace tessaly::ui {

// The map table: number, beginning, end, one row per region. The texts are
// made when a row is shown, so a map of any size fills the table at once; a
// number edited in place is kept as typed, and the fragment report writes
// what is shown.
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
    std::vector<std::vector<std::string>> Rows() const;

  private:
    std::string TextAt(int row, int column) const;

    RegionList regions_;
    std::unordered_map<int, std::string> editedNumbers_;
};

}  // namespace tessaly::ui
