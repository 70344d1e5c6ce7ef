#include "message_box.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <mutex>

#include "application_window.h"
#include "platform_color.h"

namespace ui {

namespace {

std::mutex handlerLock;
MessageHandler messageHandler;
ColorHandler colorHandler;

QMessageBox::StandardButtons ToQt(Buttons b) {
    switch (b) {
        case Buttons::Ok: return QMessageBox::Ok;
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(Icon i) {
    switch (i) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Answer FromQt(int button) {
    switch (button) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::Ok;
    }
}

// With a running Qt application a real box; without one (a terminal host) the text is
// printed and the first button is the answer.
Answer DefaultMessage(const MessageRequest& r) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QString text = QString::fromStdString(r.text);
        text.replace("\r\n", "\n").replace('\r', '\n');
        QMessageBox box(ToQt(r.icon), QString::fromStdString(r.caption), text.trimmed(),
                        ToQt(r.buttons), static_cast<QWidget*>(ApplicationWindow()));
        return FromQt(box.exec());
    }
    std::fprintf(stderr, "[%s] %s\n", r.caption.c_str(), r.text.c_str());
    return r.buttons == Buttons::YesNo || r.buttons == Buttons::YesNoCancel ? Answer::Yes
                                                                            : Answer::Ok;
}

bool DefaultColor(uint32_t& color) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QColor chosen =
        QColorDialog::getColor(ToQColor(color), static_cast<QWidget*>(ApplicationWindow()));
    if (!chosen.isValid()) return false;
    color = ToPlatformColor(chosen);
    return true;
}

}  // namespace

Answer ShowMessage(const MessageRequest& request) {
    MessageHandler handler;
    {
        std::lock_guard lock(handlerLock);
        handler = messageHandler;
    }
    return handler ? handler(request) : DefaultMessage(request);
}

Answer ShowMessage(const std::string& text, const std::string& caption, Buttons buttons,
                   Icon icon) {
    return ShowMessage(MessageRequest{caption, text, buttons, icon});
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::lock_guard lock(handlerLock);
    return std::exchange(messageHandler, std::move(handler));
}

bool ChooseColor(uint32_t& color) {
    ColorHandler handler;
    {
        std::lock_guard lock(handlerLock);
        handler = colorHandler;
    }
    return handler ? handler(color) : DefaultColor(color);
}

ColorHandler SetColorHandler(ColorHandler handler) {
    std::lock_guard lock(handlerLock);
    return std::exchange(colorHandler, std::move(handler));
}

}  // namespace ui
