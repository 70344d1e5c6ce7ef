/*
 * Scans the generated content for start and end markers and pairs each marker with the one that
 * follows it. Two slots carry the state: open holds a marker waiting for its partner, answer the
 * next one read. A match records the macro text and clears both slots, so the next pair starts
 * afresh. A format error ends the scan at once, while a mismatch lets it run on with both slots
 * filled, so no further pair is recorded.
 */
#include "wx_macro_tag.h"

void AssignTag(TWXMacroTag& target, const TWXMacroTag& source) {
    target.Text = source.Text;
    target.Kind = source.Kind;
    target.Position = source.Position;
    target.Spare = source.Spare;
}

void ClearTag(TWXMacroTag& tag) {
    tag.Text.clear();
    tag.Kind = 0;
    tag.Position = 0;
    tag.Spare = 0;
}

namespace templates {

namespace {

constexpr char kFormatError[] = "微信宏格式不正确";
constexpr char kMismatch[] = "微信宏开始标识和结束标识不匹配";

}  // namespace

// Positions are 1-based, as the markers' Position reports them.
MacroList CheckWxContent(const std::string& content, bool& ok, std::string& reason) {
    ok = true;
    reason.clear();
    MacroList pairs;
    TWXMacroTag open, answer, read;
    const int n = int(content.size());
    const auto at = [&content](int position) { return content[size_t(position) - 1]; };
    // A 1-based position is also the 0-based offset of the character after it, so the text is
    // looked for just behind the given character.
    const auto follows = [&content](int position, std::string_view text) {
        return content.compare(size_t(position), text.size(), text) == 0;
    };
    int i = 0;
    int f = 0;
    do {
        const size_t found = content.find("{{", size_t(i));
        f = found == std::string::npos ? 0 : int(found) + 1;
        i = f + 2;
        while (i <= n && f > 0) {
            const char c = at(i);
            if (c == '{') {
                ok = false;
                reason = kFormatError;
                return pairs;
            }
            if (c != '}') {
                ++i;
                continue;
            }
            const bool start = follows(i, "}start");
            if (!start && !follows(i, "}end")) {
                ok = false;
                reason = kFormatError;
                return pairs;
            }
            // For "{{a.DATA}}start", f is 1 and i is 9, the first "}", so 10 characters are taken;
            // i then becomes 15, the offset just behind the marker.
            read.Text = content.substr(size_t(f) - 1, size_t(i - f + 2));
            read.Kind = start ? 1 : 2;
            read.Position = f;
            i += start ? 6 : 4;
            if (!open.IsSet()) {
                AssignTag(open, read);
            } else if (!answer.IsSet()) {
                AssignTag(answer, read);
                if (answer.Text == open.Text && answer.Kind != open.Kind) {
                    pairs.push_back(open.Text);
                    ClearTag(open);
                    ClearTag(answer);
                } else {
                    ok = false;
                    reason = kMismatch;
                }
            }
            break;
        }
    } while (i < n && f != 0);
    if (open.IsSet() && !answer.IsSet()) {
        ok = false;
        reason = kMismatch;
    }
    return pairs;
}

}  // namespace templates
