// Answers every colour choice while it lives, instead of opening the colour dialog.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "ui/message_box.h"

namespace testsupport {

class ColorAnswerer {
public:
    ColorAnswerer();
    ~ColorAnswerer();

    // Colours chosen in turn (platform colour values); std::nullopt cancels. When none is
    // queued, the choice is cancelled.
    void QueueAnswer(std::optional<uint32_t> color) { answers_.push_back(color); }
    // The colour each choice started from.
    const std::vector<uint32_t>& Offered() const { return offered_; }

private:
    std::deque<std::optional<uint32_t>> answers_;
    std::vector<uint32_t> offered_;
    ui::ColorHandler previous_;
};

}  // namespace testsupport
