#include "support/message_recorder.h"

namespace testsupport {

MessageRecorder::MessageRecorder() {
    previous_ = ui::SetMessageHandler([this](const ui::MessageRequest& r) {
        boxes_.push_back(r);
        if (!answers_.empty()) {
            ui::Answer a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return r.buttons == ui::Buttons::YesNo || r.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::Ok;
    });
}

MessageRecorder::~MessageRecorder() { ui::SetMessageHandler(previous_); }

}  // namespace testsupport
