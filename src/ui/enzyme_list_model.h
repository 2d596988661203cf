// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/enzyme_entry.h"

namespace tessaly::ui {

// Shows a conditions list (or the chooser list) held by the core: one row per
// entry, a check box in the first column, nothing copied into items. Every
// change to the list goes through this model so views hear of it.
class EnzymeListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    struct Options {
        int columns = kColumnCount;
        bool namesEditable = false;  // the chooser renames in place
        bool onlyNamesSelectable = false;
        bool cutsColumn = false;  // the chooser's third column counts each entry's sites
    };

    // The number of sites of each site in the loaded sequence.
    using CutsBySite = std::unordered_map<std::string, int64_t>;

    EnzymeListModel(ConditionsList& list, Options options, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ConditionsList& List() const { return list_; }

    // The counts the Cuts column shows; none leaves it empty.
    void SetCuts(std::optional<CutsBySite> cuts);
    // The count of an entry's site, when counts are known.
    std::optional<int64_t> CutsOf(std::size_t row) const;

    // Orders by the column; check marks and selection stay with their entries.
    void Order(int column);
    void ToggleAll();
    // Select All among the rows flagged in `shown` alone.
    void ToggleAmong(const std::vector<bool>& shown);
    void DeleteRows(const std::vector<bool>& selected);
    void ReplaceEntries(std::vector<EnzymeEntry> entries);
    void AppendChosen(const ConditionsList& chooser);
    // Appends the chosen entries of the rows flagged in `shown` alone.
    void AppendChosenAmong(const ConditionsList& chooser, const std::vector<bool>& shown);
    void ReadConditions(const std::string& path);
    void ReadEnzymes(const std::string& path);

  private:
    std::string* TextAt(const QModelIndex& index) const;
    template <typename Change>
    void Rewrite(Change&& change);

    // The order by the Cuts column: ascending counts, equal ones kept in
    // their order.
    std::vector<std::size_t> OrderByCuts();

    ConditionsList& list_;
    Options options_;
    std::optional<CutsBySite> cuts_;
};

}  // namespace tessaly::ui
