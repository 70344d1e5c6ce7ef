// Answers and records every message box while it lives, instead of blocking.
#pragma once

#include <deque>
#include <vector>

#include "ui/message_box.h"

namespace testsupport {

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    // Answers given in turn; when none is queued, the first button (Ok or Yes).
    void QueueAnswer(ui::Answer answer) { answers_.push_back(answer); }
    const std::vector<ui::MessageRequest>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    std::vector<ui::MessageRequest> boxes_;
    std::deque<ui::Answer> answers_;
    ui::MessageHandler previous_;
};

}  // namespace testsupport
