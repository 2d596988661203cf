// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the windows the way a user does (clicks on buttons, header
// sections and cells, typing into cell editors) and describing what they
// hold in texts that a failed comparison prints readably.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <filesystem>
#include <map>
#include <string>

#include "domain/enzyme_entry.h"
#include "scripted_dialogs.h"
#include "support/temp_folder.h"
#include "ui/user_dialogs.h"
#include "ui/windows.h"
#include "work_folder.h"

namespace tessaly::testing {

// The five windows over a fresh copy of the sample data, answering their
// dialogs from a script, with the main window shown.
struct WindowsSession {
    WorkFolderCopy work;
    ScriptedDialogs dialogs;
    ui::TessalyWindows windows{dialogs};
    ui::TKMapping& main = windows.KMapping();

    WindowsSession() { main.show(); }
};

// A window's control by object name; a missing control ends the program, as
// nothing after it could mean anything.
template <typename Control>
Control* Find(QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}

// Clicks a button near its left edge: a radio button takes clicks on its
// indicator and label only, a push button anywhere.
inline void Click(QWidget& window, const char* button) {
    QAbstractButton* control = Find<QAbstractButton>(window, button);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
}

// Loads the sample sequence, pBAD30, and opens its conditions, as the
// README's first map does up to Build Map.
inline void OpenSample(WindowsSession& session) {
    session.dialogs.fileAnswers.push_back(session.work.File("SEQ/PBAD30.SEQ"));
    Click(session.main, "ChangeButton");
    session.dialogs.fileAnswers.push_back(session.work.File("RFL/PBAD30.RFL"));
    Click(session.main, "OpenRFLButton");
}

// Moves the pointer to a point of the widget, as the mouse does.
inline void MovePointer(QWidget& widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// Asks the widget for its tooltip at the point, as resting the pointer
// there does, and gives the text of the tooltip shown.
inline QString ToolTipShownAt(QWidget& widget, QPoint point) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, point, widget.mapToGlobal(point));
    QApplication::sendEvent(&widget, &help);
    if (!QToolTip::isVisible()) {
        return {};
    }
    // As it reads: the pointer's tips are rich text, so that they wrap.
    const QString tip = QToolTip::text();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

// Saves the map window's picture through its Save Picture button and the
// file dialog's answer `relative` (in the work folder), and reads it back.
inline QImage SavedPicture(WindowsSession& session, QWidget& map, const char* relative) {
    session.dialogs.fileAnswers.push_back(session.work.File(relative));
    Click(map, "SavePictureButton");
    return QImage(QString::fromStdString(session.work.File(relative)), "PNG");
}

// Clicks a header section in its middle, away from the resize handles at
// its edges.
inline void ClickSection(QHeaderView& header, int section) {
    const QPoint middle(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                        header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, middle);
}

// Clicks a cell; modifiers extend a selection as they do for the user.
inline void ClickCell(QAbstractItemView& view, const QModelIndex& index,
                      Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
}

// The cell editor open in the view, or nullptr when none is.
inline QLineEdit* OpenEditor(QAbstractItemView& view) {
    for (QLineEdit* editor :
         view.viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

// Opens the cell's editor and types the text over what it holds, leaving the
// editor open. False when no editor opens.
inline bool TypeIntoCell(QAbstractItemView& view, const QModelIndex& index, const QString& text) {
    view.edit(index);
    QLineEdit* editor = OpenEditor(view);
    if (editor == nullptr) {
        return false;
    }
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return true;
}

inline QString Text(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One line per entry: "Yes|name|site|min|max" or "No|...".
inline QStringList Describe(const ConditionsList& list) {
    QStringList lines;
    for (const EnzymeEntry& entry : list.entries) {
        lines << QStringList{entry.checked ? "Yes" : "No", Text(entry.name), Text(entry.site),
                             Text(entry.minSize), Text(entry.maxSize)}
                     .join('|');
    }
    return lines;
}

inline QStringList Names(const ConditionsList& list) {
    QStringList names;
    for (const EnzymeEntry& entry : list.entries) {
        names << Text(entry.name);
    }
    return names;
}

inline QStringList CheckedNames(const ConditionsList& list) {
    QStringList names;
    for (const EnzymeEntry& entry : list.entries) {
        if (entry.checked) {
            names << Text(entry.name);
        }
    }
    return names;
}

// The displayed texts of one column, top to bottom.
inline QStringList ColumnTexts(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

// The row whose first column shows the name, or -1.
inline int RowNamed(const QAbstractItemModel& model, const QString& name) {
    return static_cast<int>(ColumnTexts(model, 0).indexOf(name));
}

// Sets a row's check mark through the model, as the view's check box does.
inline bool SetChecked(QAbstractItemModel& model, const QString& name, bool checked) {
    const int row = RowNamed(model, name);
    return row >= 0 && model.setData(model.index(row, 0), checked ? Qt::Checked : Qt::Unchecked,
                                     Qt::CheckStateRole);
}

inline QString Describe(ui::FileDialogKind kind, const ui::FileDialogSettings& settings) {
    return QStringList{kind == ui::FileDialogKind::Open ? "Open" : "Save",
                       QString::fromStdString(settings.title),
                       QString::fromStdString(settings.initialFolder),
                       QString::fromStdString(settings.fileName),
                       QString::fromStdString(settings.filter),
                       QString::fromStdString(settings.defaultExtension)}
        .join('|');
}

inline QString Describe(const ScriptedDialogs::FileCall& call) {
    return Describe(call.kind, call.settings);
}

inline QString Describe(const ui::InputBoxSettings& settings) {
    return QStringList{
        QString::fromStdString(settings.caption), QString::fromStdString(settings.prompt),
        QString::fromStdString(settings.defaultText), QString::number(settings.maxLength)}
        .join('|');
}

// Every file under the folder with its bytes, to show that nothing was
// written or changed.
inline std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            contents[std::filesystem::relative(item.path(), folder).string()] =
                ReadBytes(item.path().string());
        }
    }
    return contents;
}

}  // namespace tessaly::testing
