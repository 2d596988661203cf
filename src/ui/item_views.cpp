#include "ui/item_views.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMetaObject>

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
