// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/enzyme_list_model.h"

#include <algorithm>

#include "domain/conditions_rules.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "ui/column_tips.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

EnzymeListModel::EnzymeListModel(ConditionsList& list, Options options, QObject* parent)
    : QAbstractTableModel(parent), list_(list), options_(options) {}

int EnzymeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.entries.size());
}

int EnzymeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : options_.columns;
}

std::string* EnzymeListModel::TextAt(const QModelIndex& index) const {
    EnzymeEntry& entry = list_.entries[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case 0:
            return &entry.name;
        case 1:
            return &entry.site;
        case 2:
            return &entry.minSize;
        default:
            return &entry.maxSize;
    }
}

QVariant EnzymeListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (options_.cutsColumn && index.column() == 2) {
        const std::optional<int64_t> cuts = CutsOf(static_cast<std::size_t>(index.row()));
        if (role == Qt::DisplayRole && cuts) {
            return QString::number(*cuts);
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return ToQt(*TextAt(index));
    }
    // Names and sites can be longer than their columns show.
    if (role == Qt::ToolTipRole && index.column() < 2) {
        return ToQt(*TextAt(index));
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return list_.entries[static_cast<std::size_t>(index.row())].checked ? Qt::Checked
                                                                            : Qt::Unchecked;
    }
    return {};
}

bool EnzymeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != 0) {
        return false;
    }
    EnzymeEntry& entry = list_.entries[static_cast<std::size_t>(index.row())];
    if (role == Qt::CheckStateRole) {
        entry.checked = value.value<Qt::CheckState>() == Qt::Checked;
    } else if (role == Qt::EditRole && options_.namesEditable) {
        entry.name = FromQt(value.toString());
    } else {
        return false;
    }
    emit dataChanged(index, index, {role, Qt::DisplayRole});
    return true;
}

Qt::ItemFlags EnzymeListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == 0 || !options_.onlyNamesSelectable) {
        flags |= Qt::ItemIsSelectable;
    }
    if (index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
        if (options_.namesEditable) {
            flags |= Qt::ItemIsEditable;
        }
    }
    return flags;
}

QVariant EnzymeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= options_.columns ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const bool tip = role == Qt::ToolTipRole;
    if (options_.cutsColumn && section == 2) {
        return QString(tip ? kCutsColumnTip : "Cuts");
    }
    const auto column = static_cast<std::size_t>(section);
    return tip ? QString(kConditionsColumnTips[column]) : ToQt(kConditionsColumnCaptions[column]);
}

void EnzymeListModel::SetCuts(std::optional<CutsBySite> cuts) {
    cuts_ = std::move(cuts);
    if (options_.cutsColumn && !list_.entries.empty()) {
        emit dataChanged(index(0, 2), index(rowCount() - 1, 2), {Qt::DisplayRole});
    }
}

std::optional<int64_t> EnzymeListModel::CutsOf(std::size_t row) const {
    if (!cuts_ || row >= list_.entries.size()) {
        return std::nullopt;
    }
    const auto found = cuts_->find(list_.entries[row].site);
    return found == cuts_->end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::size_t> EnzymeListModel::OrderByCuts() {
    list_.sortColumn = 2;
    std::vector<std::size_t> order(list_.entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (!cuts_) {
        return order;
    }
    std::vector<int64_t> counts(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        counts[i] = CutsOf(i).value_or(-1);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });
    std::vector<EnzymeEntry> ordered;
    ordered.reserve(order.size());
    for (const std::size_t from : order) {
        ordered.push_back(std::move(list_.entries[from]));
    }
    list_.entries = std::move(ordered);
    return order;
}

void EnzymeListModel::Order(int column) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::size_t> order;
    try {
        order = options_.cutsColumn && column == 2 ? OrderByCuts() : OrderByColumn(list_, column);
    } catch (...) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        throw;
    }
    std::vector<int> newRowOf(order.size());
    for (std::size_t newRow = 0; newRow < order.size(); ++newRow) {
        newRowOf[order[newRow]] = static_cast<int>(newRow);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void EnzymeListModel::ToggleAll() {
    ToggleAllChecks(list_);
    if (!list_.entries.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }
}

void EnzymeListModel::ToggleAmong(const std::vector<bool>& shown) {
    ToggleChecksAmong(list_, shown);
    if (!list_.entries.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }
}

template <typename Change>
void EnzymeListModel::Rewrite(Change&& change) {
    beginResetModel();
    try {
        change();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void EnzymeListModel::DeleteRows(const std::vector<bool>& selected) {
    Rewrite([&] { DeleteSelectedEntries(list_, selected); });
}

void EnzymeListModel::ReplaceEntries(std::vector<EnzymeEntry> entries) {
    Rewrite([&] { list_.entries = std::move(entries); });
}

void EnzymeListModel::AppendChosen(const ConditionsList& chooser) {
    ConditionsList grown = list_;
    AddChosenEntries(chooser, grown);
    const int first = rowCount();
    const int last = static_cast<int>(grown.entries.size()) - 1;
    if (last < first) {
        return;
    }
    beginInsertRows({}, first, last);
    list_.entries = std::move(grown.entries);
    endInsertRows();
}

void EnzymeListModel::AppendChosenAmong(const ConditionsList& chooser,
                                        const std::vector<bool>& shown) {
    ConditionsList among;
    for (std::size_t i = 0; i < chooser.entries.size() && i < shown.size(); ++i) {
        if (shown[i]) {
            among.entries.push_back(chooser.entries[i]);
        }
    }
    AppendChosen(among);
}

void EnzymeListModel::ReadConditions(const std::string& path) {
    ConditionsList loaded;
    ReadConditionsFile(path, loaded);  // throws before anything changes here
    ReplaceEntries(std::move(loaded.entries));
}

void EnzymeListModel::ReadEnzymes(const std::string& path) {
    Rewrite([&] { ReadEnzymeList(path, list_); });
}

}  // namespace tessaly::ui
