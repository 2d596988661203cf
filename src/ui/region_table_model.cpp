// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/region_table_model.h"

#include <exception>
#include <utility>

#include "domain/error.h"
#include "files/fragment_report.h"
#include "ui/column_tips.h"
#include "ui/error_reporter.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

QString RegionToolTip(std::size_t number, const Region& region, const RegionExplainer& explain) {
    if (!explain) {
        return {};
    }
    QString text = QString("Region %1: %2..%3").arg(number).arg(region.First).arg(region.Last);
    // The tooltip is asked for from inside Qt's event handling, where nothing
    // may be thrown: a failed explanation shows its message instead.
    try {
        for (const std::string& line : explain(region)) {
            text += '\n' + ToQt(line);
        }
    } catch (...) {
        text += '\n' + ToQt(WithFullStop(MessageOf(std::current_exception())));
    }
    return text;
}

int RegionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(regions_.size());
}

int RegionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kRegionTableCaptions.size());
}

QVariant RegionTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        const auto row = static_cast<std::size_t>(index.row());
        const QString tip = RegionToolTip(row + 1, regions_[row], explain_);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return ToQt(TextAt(index.row(), index.column()));
}

bool RegionTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != 0 ||
        role != Qt::EditRole) {
        return false;
    }
    editedNumbers_[index.row()] = FromQt(value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RegionTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant RegionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const auto column = static_cast<std::size_t>(section);
    if (role == Qt::ToolTipRole) {
        return QString(kRegionTableTips[column]);
    }
    return role == Qt::DisplayRole ? ToQt(kRegionTableCaptions[column]) : QVariant();
}

std::string RegionTableModel::TextAt(int row, int column) const {
    const Region& region = regions_[static_cast<std::size_t>(row)];
    switch (column) {
        case 0: {
            const auto edited = editedNumbers_.find(row);
            return edited != editedNumbers_.end() ? edited->second : std::to_string(row + 1);
        }
        case 1:
            return std::to_string(region.First);
        default:
            return std::to_string(region.Last);
    }
}

std::vector<std::vector<std::string>> RegionTableModel::Rows() const {
    std::vector<std::vector<std::string>> rows = RegionTableRows(regions_);
    for (const auto& [row, text] : editedNumbers_) {
        rows[static_cast<std::size_t>(row)][0] = text;
    }
    return rows;
}

void RegionTableModel::ShowRegions(RegionList regions, RegionExplainer explain) {
    beginResetModel();
    regions_ = std::move(regions);
    explain_ = std::move(explain);
    editedNumbers_.clear();
    endResetModel();
}

}  // namespace tessaly::ui
