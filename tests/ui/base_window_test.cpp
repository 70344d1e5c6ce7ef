/*
 * Runs ui::BaseWindow against a live host widget and checks its parent, modal placement, icon,
 * skin, client size and font. The fixture registers the host widget as application window and a
 * temporary folder as host folder before each test body, so the windows built there find both in
 * place. Tests that need an icon write the file before they build the window. The skin list is
 * shared by address, and a later change to it shows when the skin is applied again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "support/temp_dir.h"
#include "support/ui_driver.h"
#include "ui/application_window.h"
#include "ui/base_window.h"
#include "ui/host_folder.h"

namespace {

const char* kGreenSkin = "QDialog { background-color: rgb(10, 120, 30); }";
const char* kRedSkin = "QDialog { background-color: rgb(200, 0, 0); }";

// The host's main window as the application handle, and a host folder of the test's own.
class BaseWindowOverHost : public ::testing::Test {
protected:
    void SetUp() override {
        hostWindow.setWindowTitle("host");
        hostWindow.resize(300, 200);
        hostWindow.show();
        ui::SetApplicationWindow(&hostWindow);
        ui::SetHostFolder(hostFolder.str());
    }
    // Runs before the fixture's members are destroyed, so the application window is cleared while
    // hostWindow still exists and the next test doesn't inherit a dangling pointer.
    void TearDown() override {
        ui::SetApplicationWindow(nullptr);
        ui::SetHostFolder("");
    }

    // One flat colour, so a single pixel read back identifies the icon. A failed save ends only
    // this helper, not the calling test.
    void WriteIcon(QColor colour) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString((hostFolder / "cvico.ico").string()), "ICO"));
    }

    QWidget hostWindow;
    testsupport::TempDir hostFolder;
    // The two colours differ so that a test can tell which index was applied. Windows receive the
    // address of this vector, which outlives those built in a test body.
    std::vector<std::string> skins{kGreenSkin, kRedSkin};
};

TEST_F(BaseWindowOverHost, BelongsToTheHostWindow) {
    ui::BaseWindow window(&skins);
    EXPECT_EQ(window.parentWidget(), &hostWindow);
    // A QWidget with a parent is normally embedded in it; this one must stay a top-level window.
    EXPECT_TRUE(window.isWindow());

    QWidget other;
    ui::BaseWindow overOther(&skins, &other);
    EXPECT_EQ(overOther.parentWidget(), &other);
}

TEST_F(BaseWindowOverHost, RunsModallyCentredOnTheScreen) {
    ui::BaseWindow window(&skins);
    window.SetClientSize(516, 462, false);
    bool modal = false;
    QRect frame;
    // Queued before ShowModal() blocks and fired by its event loop, so the lambda sees the window
    // on screen. done(7) ends that loop and supplies the result checked below.
    QTimer::singleShot(0, &window, [&] {
        modal = QApplication::activeModalWidget() == &window;
        frame = window.frameGeometry();
        window.done(7);
    });
    EXPECT_EQ(window.ShowModal(), 7);
    EXPECT_TRUE(modal);
    const QPoint centre = window.screen()->geometry().center();
    // Halving an odd width or height in integers can shift a centre by one pixel.
    EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1) << frame.y();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BaseWindowOverHost, TakesTheIconFromTheHostFolder) {
    WriteIcon(QColor(255, 0, 0));
    ui::BaseWindow window(&skins);
    // Qt sets this attribute when the widget itself is given a non-null icon. windowIcon() alone
    // could also return one inherited from the parent or the application.
    ASSERT_TRUE(window.testAttribute(Qt::WA_SetWindowIcon));
    const QImage icon = window.windowIcon().pixmap(16, 16).toImage();
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(255, 0, 0));
}

TEST_F(BaseWindowOverHost, KeepsTheDefaultIconWithoutTheFile) {
    ui::BaseWindow window(&skins);
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetWindowIcon));

    // A folder of that name is no icon either.
    std::filesystem::create_directory(hostFolder / "cvico.ico");
    ui::BaseWindow again(&skins);
    EXPECT_FALSE(again.testAttribute(Qt::WA_SetWindowIcon));
}

// The picture shows the skin and the Song face on Chinese text.
TEST_F(BaseWindowOverHost, WearsTheFirstSkinOfTheHostList) {
    WriteIcon(QColor(0, 0, 255));
    ui::BaseWindow window(&skins);
    window.setWindowTitle("直销配置");
    window.SetClientSize(320, 120, false);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("直销短信接口表"));
    window.show();
    EXPECT_EQ(window.styleSheet().toStdString(), kGreenSkin);

    const std::filesystem::path file = testsupport::SavePicture(&window, "base_window_skinned");
    const QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull()) << file;
    // A point this near the corner lies in the layout's margin, clear of the label, so it shows
    // the dialog background of kGreenSkin.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(10, 120, 30));

    // The host may change its list; showing again applies index 0 as it is then.
    skins.front() = kRedSkin;
    // Called directly, with no second show(), and still picks up the list's new first entry.
    window.ApplySkin();
    EXPECT_EQ(window.styleSheet().toStdString(), kRedSkin);
}

TEST_F(BaseWindowOverHost, GoesUnskinnedWithoutAList) {
    // Neither an empty list nor a null pointer has an index 0 to read; both must leave the style
    // sheet empty.
    std::vector<std::string> none;
    ui::BaseWindow empty(&none);
    EXPECT_TRUE(empty.styleSheet().isEmpty());
    ui::BaseWindow null(nullptr);
    EXPECT_TRUE(null.styleSheet().isEmpty());
}

TEST_F(BaseWindowOverHost, KeepsAFixedClientSizeOnlyWhenNotResizable) {
    ui::BaseWindow fixed(&skins);
    fixed.SetClientSize(516, 462, false);
    EXPECT_EQ(fixed.size(), QSize(516, 462));
    EXPECT_EQ(fixed.minimumSize(), QSize(516, 462));
    EXPECT_EQ(fixed.maximumSize(), QSize(516, 462));

    ui::BaseWindow resizable(&skins);
    resizable.SetClientSize(1016, 644, true);
    EXPECT_EQ(resizable.size(), QSize(1016, 644));
    // QWIDGETSIZE_MAX is Qt's value for no upper limit, so the asked size is only a starting size
    // here.
    EXPECT_EQ(resizable.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(BaseWindowOverHost, UsesTheSongFaceAtTheAskedSize) {
    ui::BaseWindow window(&skins);
    EXPECT_EQ(window.font().families().front(), "宋体");
    EXPECT_EQ(window.font().pointSize(), 9);
    window.SetFontPixelSize(12);
    EXPECT_EQ(window.font().pixelSize(), 12);
    // Without 宋体 the Linux Song face stands in, so Chinese never renders as boxes.
    const QString family = QFontInfo(window.font()).family();
    EXPECT_TRUE(family == "宋体" || family == "AR PL UMing CN") << family.toStdString();
}

}  // namespace
