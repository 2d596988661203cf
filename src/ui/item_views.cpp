// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/item_views.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMetaObject>
#include <QTreeView>

namespace tessaly::ui {

void CommitPendingEdit(QAbstractItemView& view) {
    // Cell editors live on the viewport; the view's slots do the rest.
    const auto editors = view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : editors) {
        if (!editor->isVisible()) {
            continue;
        }
        QMetaObject::invokeMethod(&view, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(
            &view, "closeEditor", Q_ARG(QWidget*, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

QTreeView* MakeReportList(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* list = new QTreeView(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setModel(model);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    return list;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

void LimitColumnWidth(QHeaderView& header, int section, int minimum, int maximum) {
    QObject::connect(&header, &QHeaderView::sectionResized, &header,
                     [&header, section, minimum, maximum](int resized, int, int width) {
                         if (resized != section) {
                             return;
                         }
                         const int limited = std::min(std::max(width, minimum), maximum);
                         if (limited != width) {
                             header.resizeSection(section, limited);
                         }
                     });
}

}  // namespace tessaly::ui
