/*
 * Paints each picture anew from its index and the list's seed, so the same pair gives the same
 * picture each time.
 */
#include "image_list.h"

#include <QColor>
#include <QPainter>

ImageList::ImageList(int count, int seed) : count_(count), seed_(seed) {}

QPixmap ImageList::Image(int index) const {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    // An index outside the list, such as -1, gives a blank transparent picture.
    if (index < 0 || index >= count_) return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Neighbouring indices (a node's normal and selected picture) share the hue, the
    // selected one is brighter.
    const QColor colour = QColor::fromHsv((seed_ * 47 + (index / 2) * 67) % 360, 170, index % 2 ? 250 : 190);
    painter.setBrush(colour);
    painter.setPen(colour.darker(160));
    // The mark goes by index % 3 while the hue goes by index / 2: with seed 0, indices 2 and 3
    // share hue 67 but are a triangle and a rounded rectangle.
    if (index % 3 == 0)
        painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    else if (index % 3 == 1)
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    else
        painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
    return pixmap;
}

QIcon ImageList::NodeIcon(int imageIndex, int selectedIndex) const {
    QIcon icon;
    icon.addPixmap(Image(imageIndex), QIcon::Normal);
    icon.addPixmap(Image(selectedIndex), QIcon::Selected);
    return icon;
}
