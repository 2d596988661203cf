// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/conditions_grid_model.h"

#include <QGuiApplication>
#include <QPalette>

#include "ui/column_tips.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

int ConditionsGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ConditionsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ConditionsGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // The names are a fixed column: painted as the fixed row of captions is.
    if (index.column() == 0 && role == Qt::BackgroundRole) {
        return QGuiApplication::palette().button();
    }
    if (index.column() == 0 && role == Qt::ForegroundRole) {
        return QGuiApplication::palette().buttonText();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return ToQt(
        rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
}

bool ConditionsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() == 0 ||
        role != Qt::EditRole) {
        return false;
    }
    rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())] =
        FromQt(value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ConditionsGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant ConditionsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return {};
    }
    const auto column = static_cast<std::size_t>(section);
    if (role == Qt::ToolTipRole) {
        return QString(kConditionsColumnTips[column]);
    }
    return role == Qt::DisplayRole ? ToQt(kConditionsColumnCaptions[column]) : QVariant();
}

void ConditionsGridModel::Fill(const std::vector<EnzymeEntry>& entries) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(entries.size());
    for (const auto& entry : entries) {
        rows_.push_back({entry.name, entry.site, entry.minSize, entry.maxSize});
    }
    endResetModel();
}

}  // namespace tessaly::ui
