// The base of every window of the library: a modal dialog over the host's application
// window, centred on the screen, with the icon cvico.ico of the host program's folder when
// it exists, the first style sheet of the host's skin list, and the client size and font
// the window asks for. The font is 宋体, or the AR PL UMing CN family where 宋体 is not
// installed, at 9 points unless the window asks for another size.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "ui_api.h"

namespace ui {

class UI_API BaseWindow : public QDialog {
    Q_OBJECT
public:
    // skinList may be null or empty (no skin). The parent defaults to the application window.
    explicit BaseWindow(const std::vector<std::string>* skinList, QWidget* parent = nullptr);

    // Client area in pixels; a window that is not resizable keeps exactly this size.
    void SetClientSize(int width, int height, bool resizable);
    // The window's font at a size in points or in pixels.
    void SetFontPointSize(int points);
    void SetFontPixelSize(int pixels);
    // Applies the first skin of the list again (the windows do so when shown).
    void ApplySkin();
    // Centres on the screen and runs modally; returns the dialog's result.
    int ShowModal();

private:
    void LoadIcon();
    void CentreOnScreen();

    const std::vector<std::string>* skinList_;
};

}  // namespace ui
