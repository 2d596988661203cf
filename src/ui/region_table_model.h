// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/region.h"

namespace tessaly::ui {

// Tells why a region of a map is there: one line per checked entry of the
// build that made the map, naming the entry's fragment that holds the
// region. Made with the map at Build Map (BuildMapOf), so it explains with
// the conditions of that build however the list has changed since.
using RegionExplainer = std::function<std::vector<std::string>(const Region&)>;
// The features that overlap a stretch, as one line ("araC, CDS 1163..2041;
// ..."), empty where there are none.
using FeatureNamer = std::function<std::string(const Region&)>;

// The tooltip of a region: "Region <number>: <first>..<last>" and then the
// explainer's lines. A failure of the explainer shows as its message in
// place of the lines; without an explainer there is no tooltip (empty).
QString RegionToolTip(std::size_t number, const Region& region, const RegionExplainer& explain);

// The map table: number, beginning, end, one row per region. The texts are
// made when a row is shown, so a map of any size fills the table at once; a
// number edited in place is kept as typed, and the fragment report writes
// what is shown. Each row's tooltip explains its region.
class RegionTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void ShowRegions(RegionList regions, RegionExplainer explain = {});
    std::vector<std::vector<std::string>> Rows() const;

  private:
    std::string TextAt(int row, int column) const;

    RegionList regions_;
    RegionExplainer explain_;
    std::unordered_map<int, std::string> editedNumbers_;
};

}  // namespace tessaly::ui
