// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tessaly::ui {

// A control carries its name as its objectName, so tests and the other
// windows find it by the name it has everywhere else. A button's caption
// marks its mnemonic with &, and its tooltip says in one line what it does.
inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption,
                                const char* tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

inline QLabel* NamedLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

inline QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace tessaly::ui
