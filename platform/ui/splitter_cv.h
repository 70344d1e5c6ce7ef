// A vertical splitter bar with a grip in its middle: dragging the bar outside the grip
// resizes the neighbouring panel to its left; a click on the grip hides or shows
// LeftContrl and turns the grip's arrows round.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include "ui/ui_api.h"

class UI_API TSplitter_CV : public QWidget {
    Q_OBJECT
public:
    // 10 pixels wide, with the horizontal-split cursor.
    explicit TSplitter_CV(QWidget* parent = nullptr);

    // The control a grip click hides or shows; not owned, may be none.
    QPointer<QWidget> LeftContrl;

    // The 8 × 100 grip centred in the bar; above the top when the bar is lower than 100.
    QRect GripRect() const;
    // True while the arrows point left; flipped by every grip click.
    bool ArrowState() const { return arrowState_; }
    // The pointer is over the grip.
    bool Hot() const { return hot_; }
    // The cursor given back when the pointer leaves the grip.
    const QCursor& SavedCursor() const { return savedCursor_; }

    // The narrowest the neighbour is dragged to, and the room it leaves on the other side.
    static constexpr int kMinSize = 30;

signals:
    // Every click on the bar, on the grip or not.
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Click();
    void DragTo(int globalX);
    QWidget* FindNeighbour() const;

    QCursor savedCursor_;
    bool arrowState_ = true;
    bool hot_ = false;

    // The drag under way: the neighbour, its width and the pointer's x when it began.
    QPointer<QWidget> dragged_;
    int dragStartWidth_ = 0;
    int dragStartX_ = 0;
    int dragMaxWidth_ = 0;
};
