#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "support/ui_driver.h"
#include "ui/splitter_cv.h"

namespace {

using testsupport::Click;
using testsupport::MoveMouse;
using testsupport::PressMouse;
using testsupport::ReleaseMouse;

// ---- grip geometry -------------------------------------------------------------------

struct GripCase {
    int width;
    int height;
    QRect grip;
};

class GripGeometry : public ::testing::TestWithParam<GripCase> {};

TEST_P(GripGeometry, CentresAnEightByHundredGrip) {
    const GripCase& c = GetParam();
    TSplitter_CV bar;
    bar.setFixedSize(c.width, c.height);
    EXPECT_EQ(bar.GripRect(), c.grip);
}

// Divisions truncate toward zero: a bar 99 high has its grip at 1, not at 0, and a bar 7
// wide at 0, not at -1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GripGeometry,
    ::testing::Values(GripCase{10, 618, QRect(1, 260, 8, 100)},
                      GripCase{10, 60, QRect(1, -19, 8, 100)},
                      GripCase{10, 99, QRect(1, 1, 8, 100)},
                      GripCase{10, 100, QRect(1, 1, 8, 100)},
                      GripCase{10, 0, QRect(1, -49, 8, 100)},
                      GripCase{7, 618, QRect(0, 260, 8, 100)},
                      GripCase{20, 201, QRect(6, 51, 8, 100)}));

TEST(Splitter, StartsTenPixelsWideWithArrowsLeftAndTheSplitCursor) {
    TSplitter_CV bar;
    EXPECT_EQ(bar.width(), 10);
    EXPECT_TRUE(bar.ArrowState());
    EXPECT_FALSE(bar.Hot());
    EXPECT_EQ(bar.cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(bar.SavedCursor().shape(), Qt::SplitHCursor);
}

struct HitCase {
    int height;
    QPoint at;
    bool onGrip;
};

class GripHit : public ::testing::TestWithParam<HitCase> {};

// The pointer is tested against the same rectangle the grip is painted in, also where
// that rectangle sticks out of a low bar.
TEST_P(GripHit, TurnsHotOnlyInsideTheGrip) {
    const HitCase& c = GetParam();
    TSplitter_CV bar;
    bar.setFixedSize(10, c.height);
    MoveMouse(&bar, c.at);
    EXPECT_EQ(bar.Hot(), c.onGrip);
    EXPECT_EQ(bar.cursor().shape(), c.onGrip ? Qt::PointingHandCursor : Qt::SplitHCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Points, GripHit,
    ::testing::Values(HitCase{618, {1, 260}, true}, HitCase{618, {8, 359}, true},
                      HitCase{618, {0, 300}, false}, HitCase{618, {9, 300}, false},
                      HitCase{618, {4, 259}, false}, HitCase{618, {4, 360}, false},
                      HitCase{60, {4, 0}, true}, HitCase{60, {4, 59}, true},
                      HitCase{99, {4, 0}, false}, HitCase{99, {4, 1}, true}));

// ---- clicks, cursor and dragging in a form --------------------------------------------

// A form as the windows lay it out: the panel the grip hides, the bar, and the rest.
class SplitterForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(500, 618);
        auto* layout = new QHBoxLayout(&form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        plLeft = new QWidget;
        plLeft->setObjectName("plLeft");
        plLeft->setFixedWidth(200);
        bar = new TSplitter_CV;
        bar->LeftContrl = plLeft;
        layout->addWidget(plLeft);
        layout->addWidget(bar);
        layout->addWidget(new QWidget, 1);
        QObject::connect(bar, &TSplitter_CV::OnClick, [this] { ++clicks; });
        form.show();
        ASSERT_EQ(bar->height(), 618);
    }

    QPoint OnGrip() const { return bar->GripRect().center(); }
    static QPoint OffGrip() { return {4, 10}; }

    void ClickGrip() {
        MoveMouse(bar, OnGrip());
        Click(bar, OnGrip());
    }

    QWidget form;
    QWidget* plLeft = nullptr;
    TSplitter_CV* bar = nullptr;
    int clicks = 0;
};

TEST_F(SplitterForm, TwoGripClicksRestoreVisibilityAndArrows) {
    ClickGrip();
    EXPECT_TRUE(plLeft->isHidden());
    EXPECT_FALSE(bar->ArrowState());
    EXPECT_FALSE(bar->Hot());

    // Without leaving and entering the grip again the bar is not hot: nothing changes.
    Click(bar, OnGrip());
    EXPECT_TRUE(plLeft->isHidden());
    EXPECT_FALSE(bar->ArrowState());

    MoveMouse(bar, OffGrip());
    ClickGrip();
    EXPECT_FALSE(plLeft->isHidden());
    EXPECT_TRUE(bar->ArrowState());
    EXPECT_EQ(clicks, 3);
}

// The arrows follow the clicks, not the panel: a panel hidden by the form stays out of step.
TEST_F(SplitterForm, ArrowsFlipWhateverThePanelShowed) {
    plLeft->hide();
    ClickGrip();
    EXPECT_FALSE(plLeft->isHidden());
    EXPECT_FALSE(bar->ArrowState());
}

TEST_F(SplitterForm, AClickOffTheGripOnlyRaisesOnClick) {
    MoveMouse(bar, OffGrip());
    Click(bar, OffGrip());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(plLeft->isHidden());
    EXPECT_TRUE(bar->ArrowState());
    EXPECT_EQ(plLeft->width(), 200);
}

TEST_F(SplitterForm, WithoutLeftContrlAGripClickOnlyRaisesOnClick) {
    bar->LeftContrl = nullptr;
    ClickGrip();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(bar->ArrowState());
    EXPECT_FALSE(plLeft->isHidden());
}

// A LeftContrl that the form destroys is no longer there to be toggled.
TEST_F(SplitterForm, ALeftContrlDestroyedMeanwhileIsForgotten) {
    delete plLeft;
    plLeft = nullptr;
    EXPECT_EQ(bar->LeftContrl, nullptr);
    ClickGrip();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(bar->ArrowState());
}

TEST_F(SplitterForm, GivesBackTheCursorTheFormSetAfterConstruction) {
    bar->setCursor(Qt::SizeHorCursor);
    MoveMouse(bar, OnGrip());
    EXPECT_EQ(bar->cursor().shape(), Qt::PointingHandCursor);
    // Moving on inside the grip must not take the hand for the cursor to give back.
    MoveMouse(bar, OnGrip() + QPoint(1, 1));
    EXPECT_EQ(bar->SavedCursor().shape(), Qt::SizeHorCursor);
    MoveMouse(bar, OffGrip());
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_FALSE(bar->Hot());
}

TEST_F(SplitterForm, DraggingOffTheGripResizesThePanel) {
    PressMouse(bar, OffGrip());
    MoveMouse(bar, OffGrip() + QPoint(50, 0), Qt::LeftButton);
    ReleaseMouse(bar, OffGrip() + QPoint(50, 0));
    EXPECT_EQ(plLeft->width(), 250);
    EXPECT_EQ(clicks, 0);  // released outside the bar: a drag, not a click
    EXPECT_FALSE(plLeft->isHidden());
}

TEST_F(SplitterForm, DraggingStopsAtTheMinimumSize) {
    PressMouse(bar, OffGrip());
    MoveMouse(bar, OffGrip() - QPoint(1000, 0), Qt::LeftButton);
    ReleaseMouse(bar, OffGrip() - QPoint(1000, 0));
    EXPECT_EQ(plLeft->width(), TSplitter_CV::kMinSize);
}

TEST_F(SplitterForm, MovingOverTheGripNeverResizes) {
    PressMouse(bar, OffGrip());
    MoveMouse(bar, OnGrip(), Qt::LeftButton);
    EXPECT_EQ(plLeft->width(), 200);
    EXPECT_TRUE(bar->Hot());
    ReleaseMouse(bar, OnGrip());
}

TEST_F(SplitterForm, MovingWithoutAButtonNeverResizes) {
    MoveMouse(bar, OffGrip() + QPoint(50, 0));
    EXPECT_EQ(plLeft->width(), 200);
}

// ---- the painted grip -------------------------------------------------------------------

const QColor kBorder(100, 127, 88);
const QColor kRestingFace(224, 224, 255);
const QColor kBlue(0, 0, 255);
const QColor kHotDot(79, 127, 255);

// The colour the grip should have at (x, y), from its geometry alone.
QColor ExpectedGripPixel(QRect grip, bool hot, bool arrowsLeft, int x, int y) {
    const int l = grip.left();
    const int t = grip.top();
    if (x == l || x == l + 7 || y == t || y == t + 99) return kBorder;
    if (x == l + 1 || y == t + 1) return Qt::white;
    const int tipX = arrowsLeft ? l + 2 : l + 6;
    for (int tipY : {t + 6, t + 94}) {
        const int across = arrowsLeft ? x - tipX : tipX - x;  // distance from the tip
        if (across >= 0 && across <= 4 && std::abs(y - tipY) <= across) return kBlue;
    }
    for (int i = 1; i <= 6; ++i) {
        const int dx = x - (l + 2);
        const int dy = y - (t + 3 + 13 * i);
        const bool inBox = dx >= 0 && dx <= 3 && dy >= 0 && dy <= 3;
        const bool corner = (dx == 0 || dx == 3) && (dy == 0 || dy == 3);
        if (inBox && !corner) return hot ? kHotDot : kBlue;
    }
    return hot ? QColor(Qt::white) : kRestingFace;
}

// Every pixel of the picture against the geometry: the grip as described, the rest of the
// bar in one colour that is none of the grip's.
void ExpectPaintedAsGeometry(TSplitter_CV& bar, const std::string& pictureName) {
    const std::filesystem::path file = testsupport::SavePicture(&bar, pictureName);
    const QImage picture(QString::fromStdString(file.string()));
    ASSERT_EQ(picture.size(), bar.size()) << file;
    const QRect grip = bar.GripRect();
    const QColor background = picture.pixelColor(0, picture.height() - 1);
    EXPECT_NE(background, kBorder);
    EXPECT_NE(background, kRestingFace);
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor want = grip.contains(x, y)
                                    ? ExpectedGripPixel(grip, bar.Hot(), bar.ArrowState(), x, y)
                                    : background;
            if (picture.pixelColor(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << pictureName << " at (" << x << ", " << y << "): "
                              << picture.pixelColor(x, y).name().toStdString() << " instead of "
                              << want.name().toStdString();
        }
    }
    EXPECT_EQ(wrong, 0) << pictureName;
}

TEST(SplitterPicture, PaintsTheGripAtItsGeometryInEveryState) {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget;
    auto* bar = new TSplitter_CV;
    bar->LeftContrl = panel;
    layout->addWidget(panel);
    layout->addWidget(bar);
    form.resize(300, 618);
    form.show();
    ASSERT_EQ(bar->size(), QSize(10, 618));

    ExpectPaintedAsGeometry(*bar, "splitter_grip_resting");
    MoveMouse(bar, bar->GripRect().center());
    ASSERT_TRUE(bar->Hot());
    ExpectPaintedAsGeometry(*bar, "splitter_grip_hot");
    Click(bar, bar->GripRect().center());
    ASSERT_FALSE(bar->ArrowState());
    ExpectPaintedAsGeometry(*bar, "splitter_grip_arrows_right");
}

TEST(SplitterPicture, ClipsTheGripOfALowBar) {
    TSplitter_CV bar;
    bar.setFixedSize(10, 60);
    ExpectPaintedAsGeometry(bar, "splitter_grip_low_bar");
}

}  // namespace
