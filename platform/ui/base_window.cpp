#include "base_window.h"

#include <QFont>
#include <QIcon>
#include <QScreen>
#include <filesystem>

#include "application_window.h"
#include "host_folder.h"

namespace ui {

namespace {

// The windows' typeface, with the Song face of the Linux fonts where Windows' one is
// missing, so that Chinese texts never render as boxes.
QFont SongFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")});
    return font;
}

}  // namespace

BaseWindow::BaseWindow(const std::vector<std::string>* skinList, QWidget* parent)
    : QDialog(parent ? parent : static_cast<QWidget*>(ApplicationWindow())), skinList_(skinList) {
    LoadIcon();
    SetFontPointSize(9);
    ApplySkin();
}

void BaseWindow::SetClientSize(int width, int height, bool resizable) {
    resize(width, height);
    if (!resizable) setFixedSize(width, height);
}

void BaseWindow::SetFontPointSize(int points) {
    QFont font = SongFont();
    font.setPointSize(points);
    setFont(font);
}

void BaseWindow::SetFontPixelSize(int pixels) {
    QFont font = SongFont();
    font.setPixelSize(pixels);
    setFont(font);
}

void BaseWindow::ApplySkin() {
    const bool skinned = skinList_ && !skinList_->empty();
    setStyleSheet(skinned ? QString::fromStdString(skinList_->front()) : QString());
}

int BaseWindow::ShowModal() {
    CentreOnScreen();
    return exec();
}

// Without the file the window keeps the default icon.
void BaseWindow::LoadIcon() {
    const std::filesystem::path file = std::filesystem::path(HostFolder()) / "cvico.ico";
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        setWindowIcon(QIcon(QString::fromStdString(file.string())));
}

void BaseWindow::CentreOnScreen() {
    // A window that never chose its size takes the one its contents need before it is placed.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    // The frame is known once the native window exists.
    winId();
    const QScreen* target = screen();
    if (!target) return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->geometry().center());
    move(frame.topLeft());
}

}  // namespace ui
