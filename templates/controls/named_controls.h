// The small builders the window and its pages make their controls with: each control gets
// its object name, by which the window's operations, tests and pictures know it.
#pragma once

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include "ui/edit_controls.h"

namespace templates {

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

inline QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

inline QCheckBox* CheckBox(const char* name, const char* text) {
    return Named(new QCheckBox(QString::fromUtf8(text)), name);
}

inline ui::TFlatEdit* Edit(const char* name, int width = 0) {
    auto* edit = Named(new ui::TFlatEdit, name);
    if (width) edit->setFixedWidth(width);
    return edit;
}

inline QListWidget* CheckList(const char* name) {
    auto* list = Named(new QListWidget, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

inline QWidget* Page(const char* name) { return Named(new QWidget, name); }

// Macros are Latin text among Chinese: a Song face whose Latin letters stand as tall as its
// Chinese ones and whose underscore stays inside the line; the window's own font where that
// face is not installed.
inline QFont ContentFont(const QFont& windowFont) {
    QFont font = windowFont;
    font.setFamilies(QStringList{QStringLiteral("Noto Serif CJK SC")} + windowFont.families());
    return font;
}

}  // namespace templates
