// Brings a control's pages to the front of the page controls that hold them, for a check or
// a save that points the operator at a field. While it turns them, and while the window
// shows a record, the page controls' own handlers stay quiet: Turning() says so.
#pragma once

class QWidget;

namespace templates {

class PageTurner {
public:
    // Every page that holds place, outermost first, comes to the front where it is not
    // already; then the focus goes into focus (when one is given).
    void BringToView(QWidget* place, QWidget* focus);
    bool Turning() const { return turning_; }
    // The flag a scope sets while the window turns pages itself.
    bool& TurningFlag() { return turning_; }

private:
    bool turning_ = false;
};

}  // namespace templates
