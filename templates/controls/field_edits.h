// Which fields of the record on show the operator has changed. The window puts a record's
// values into its controls inside a Showing scope; a change of a watched control outside
// every such scope is the operator's and marks the fields that control feeds. A save fills
// only the marked fields from the controls: every other field keeps the value loaded for
// it, byte for byte, whatever its control can or cannot show.
#pragma once

#include <QObject>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace templates {

class FieldEdits {
public:
    // While one lives, control changes are the window's own display.
    class Showing {
    public:
        explicit Showing(FieldEdits& edits) : edits_(edits) { ++edits_.showing_; }
        ~Showing() { --edits_.showing_; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        FieldEdits& edits_;
    };

    bool IsShowing() const { return showing_ > 0; }
    // A record is shown anew: nothing edited yet.
    void Clear() { edited_.clear(); }
    bool Edited(std::string_view field) const { return edited_.find(field) != edited_.end(); }
    // What a save writes for a field: the controls' value (shown()) when the operator
    // changed the field, the value loaded for it otherwise.
    template <class Value, class Shown>
    void Take(std::string_view field, Value& stored, Shown&& shown) const {
        if (Edited(field)) stored = shown();
    }

    // Marks the fields whenever the control emits the signal outside a display, for as long
    // as both live.
    template <class Control, class Signal>
    void Watch(Control* control, Signal changed, std::vector<std::string> fields) {
        QObject::connect(control, changed, &alive_, [this, fields] {
            if (IsShowing()) return;
            edited_.insert(fields.begin(), fields.end());
        });
    }

private:
    std::set<std::string, std::less<>> edited_;
    int showing_ = 0;
    // Ends the connections with this object, before the controls that outlive it.
    QObject alive_;
};

}  // namespace templates
