// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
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
    };

    EnzymeListModel(ConditionsList& list, Options options, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ConditionsList& List() const { return list_; }

    // Orders by the column; check marks and selection stay with their entries.
    void Order(int column);
    void ToggleAll();
    void DeleteRows(const std::vector<bool>& selected);
    void ReplaceEntries(std::vector<EnzymeEntry> entries);
    void AppendChosen(const ConditionsList& chooser);
    void ReadConditions(const std::string& path);
    void ReadEnzymes(const std::string& path);

  private:
    std::string* TextAt(const QModelIndex& index) const;
    template <typename Change>
    void Rewrite(Change&& change);

    ConditionsList& list_;
    Options options_;
};

}  // namespace tessaly::ui
