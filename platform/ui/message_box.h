// Every message box, question and colour choice of the system goes through this one
// service, so that the host shows real Qt dialogs and tests answer them without blocking.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui_api.h"

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Error, Question };

struct MessageRequest {
    std::string caption;
    std::string text;    // UTF-8; lines may end with "\r"
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

using MessageHandler = std::function<Answer(const MessageRequest&)>;

// Shows a box over the application window and returns the button chosen.
UI_API Answer ShowMessage(const MessageRequest& request);
UI_API Answer ShowMessage(const std::string& text, const std::string& caption,
                          Buttons buttons = Buttons::Ok, Icon icon = Icon::Information);

// Replaces the handler (none restores the default); returns the previous one.
UI_API MessageHandler SetMessageHandler(MessageHandler handler);

// Colour choice: a platform colour value (red in the lowest byte); false when cancelled.
using ColorHandler = std::function<bool(uint32_t& color)>;
UI_API bool ChooseColor(uint32_t& color);
UI_API ColorHandler SetColorHandler(ColorHandler handler);

}  // namespace ui
