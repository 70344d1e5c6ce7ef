#include "splitter_cv.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {

constexpr int kGripWidth = 8;
constexpr int kGripHeight = 100;

const QColor kBorder(100, 127, 88);
const QColor kRestingFace(224, 224, 255);
const QColor kArrow(0, 0, 255);
const QColor kHotDot(79, 127, 255);
const QColor kRestingDot(0, 0, 255);

// A filled triangle with its tip at (x, y) and its base, 9 pixels high, 4 pixels to the
// right of the tip when it points left and 4 pixels to the left when it points right.
void DrawArrow(QPainter& p, int x, int y, bool pointsLeft) {
    p.setPen(kArrow);
    const int step = pointsLeft ? 1 : -1;
    for (int i = 0; i <= 4; ++i) p.drawLine(x + step * i, y - i, x + step * i, y + i);
}

// The 4 × 4 pixel disc of a dot whose box starts at (x, y).
void DrawDot(QPainter& p, int x, int y, const QColor& color) {
    p.fillRect(x + 1, y, 2, 4, color);
    p.fillRect(x, y + 1, 4, 2, color);
}

}  // namespace

TSplitter_CV::TSplitter_CV(QWidget* parent) : QWidget(parent) {
    setFixedWidth(10);
    setCursor(Qt::SplitHCursor);
    savedCursor_ = cursor();
    // The grip reacts to the pointer passing over it, not only to drags.
    setMouseTracking(true);
}

QRect TSplitter_CV::GripRect() const {
    // Integer division truncating toward zero, as for a bar lower than the grip.
    const int left = (width() - kGripWidth) / 2;
    const int top = (height() - kGripHeight) / 2 + 1;
    return QRect(left, top, kGripWidth, kGripHeight);
}

void TSplitter_CV::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);

    const QRect grip = GripRect();
    const int l = grip.left();
    const int t = grip.top();

    // Outline on the grip's outer pixels, white highlight inside its top and left edges.
    p.setPen(kBorder);
    p.setBrush(Qt::NoBrush);
    p.drawRect(l, t, kGripWidth - 1, kGripHeight - 1);
    p.setPen(Qt::white);
    p.drawLine(l + 1, t + 1, l + 6, t + 1);
    p.drawLine(l + 1, t + 1, l + 1, t + 98);
    p.fillRect(QRect(QPoint(l + 2, t + 2), QPoint(l + 6, t + 98)), hot_ ? Qt::white : kRestingFace);

    const int arrowX = arrowState_ ? l + 2 : l + 6;
    DrawArrow(p, arrowX, t + 6, arrowState_);
    DrawArrow(p, arrowX, t + 94, arrowState_);

    for (int i = 1; i <= 6; ++i) DrawDot(p, l + 2, t + 3 + 13 * i, hot_ ? kHotDot : kRestingDot);
}

void TSplitter_CV::mouseMoveEvent(QMouseEvent* event) {
    if (GripRect().contains(event->position().toPoint())) {
        // Saved on entering, so a cursor the form set after construction comes back too.
        if (cursor().shape() != Qt::PointingHandCursor) savedCursor_ = cursor();
        setCursor(Qt::PointingHandCursor);
        if (!hot_) {
            hot_ = true;
            update();
        }
        return;  // moving over the grip never resizes
    }
    setCursor(savedCursor_);
    if (hot_) {
        hot_ = false;
        update();
    }
    if (dragged_ && (event->buttons() & Qt::LeftButton))
        DragTo(qRound(event->globalPosition().x()));
}

void TSplitter_CV::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragged_ = FindNeighbour();
    if (!dragged_) return;
    dragStartWidth_ = dragged_->width();
    dragStartX_ = qRound(event->globalPosition().x());
    const int roomRight = parentWidget()->width() - geometry().right() - 1;
    dragMaxWidth_ = std::max(kMinSize, dragStartWidth_ + roomRight - kMinSize);
}

void TSplitter_CV::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragged_ = nullptr;
    if (rect().contains(event->position().toPoint())) Click();
}

void TSplitter_CV::Click() {
    emit OnClick();
    if (!hot_ || !LeftContrl) return;
    hot_ = false;
    LeftContrl->setHidden(!LeftContrl->isHidden());
    arrowState_ = !arrowState_;
    update();
}

void TSplitter_CV::DragTo(int globalX) {
    const int wanted = std::clamp(dragStartWidth_ + globalX - dragStartX_, kMinSize, dragMaxWidth_);
    // A fixed width holds the panel where the drag left it, whatever layout it sits in.
    if (wanted != dragged_->width()) dragged_->setFixedWidth(wanted);
}

// The nearest shown sibling that ends left of the bar and stands beside it.
QWidget* TSplitter_CV::FindNeighbour() const {
    QWidget* parent = parentWidget();
    if (!parent) return nullptr;
    const QRect bar = geometry();
    QWidget* nearest = nullptr;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == this || widget->isWindow() || widget->isHidden()) continue;
        const QRect g = widget->geometry();
        if (g.right() >= bar.left() || g.bottom() < bar.top() || g.top() > bar.bottom()) continue;
        if (!nearest || g.right() > nearest->geometry().right()) nearest = widget;
    }
    return nearest;
}
