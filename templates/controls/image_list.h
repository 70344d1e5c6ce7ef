// An image list of 16 by 16 pictures addressed by index. The pictures are drawn here: each
// index has its own colour and mark, so that the kinds of nodes and items can be told apart.
#pragma once

#include <QIcon>
#include <QPixmap>

class ImageList {
public:
    // count images; seed varies the colours from one list to the next.
    ImageList(int count, int seed);

    int Count() const { return count_; }
    QPixmap Image(int index) const;
    // The icon of a tree node: one picture normally, another while it is selected.
    QIcon NodeIcon(int imageIndex, int selectedIndex) const;

private:
    int count_;
    int seed_;
};
