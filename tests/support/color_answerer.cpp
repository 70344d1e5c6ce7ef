#include "support/color_answerer.h"

namespace testsupport {

ColorAnswerer::ColorAnswerer() {
    previous_ = ui::SetColorHandler([this](uint32_t& color) {
        offered_.push_back(color);
        std::optional<uint32_t> answer;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        if (answer) color = *answer;
        return answer.has_value();
    });
}

ColorAnswerer::~ColorAnswerer() { ui::SetColorHandler(previous_); }

}  // namespace testsupport
