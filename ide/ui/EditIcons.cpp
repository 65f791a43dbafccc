/*
 * Paints command icons on 16 by 16 transparent, antialiased pixmaps, or takes the desktop theme's
 * icon for cut, copy, paste and select all when the theme has one. DrawnEditIcon picks one drawing
 * routine per icon. DrawPage is shared by copy and paste, and DrawPageWithPlus by the new-script
 * and add-file pictures. Most coordinates sit on half pixels, so one-pixel lines cover whole
 * pixels.
 */
#include "ide/ui/EditIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vqz::ide {
namespace {

// Outline colour shared by the drawings.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(Qt::white);

// A sheet of paper with a folded corner and three lines of text.
void DrawPage(QPainter& p, const QRectF& r) {
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    // The top-right corner is cut 3 pixels each way for the fold.
    sheet.lineTo(r.right() - 3, r.top());
    sheet.lineTo(r.right(), r.top() + 3);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0x70, 0x80, 0xA0), 1));
    for (qreal y = r.top() + 4; y < r.bottom() - 1; y += 2.5) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void DrawCut(QPainter& p) {
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 1.5), QPointF(10.5, 10.5));  // the blades cross
    p.drawLine(QPointF(11.5, 1.5), QPointF(5.5, 10.5));
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);  // the handles
    p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void DrawCopy(QPainter& p) {
    DrawPage(p, QRectF(1.5, 1.5, 8, 10));
    // Drawn second, so this page lies over the first.
    DrawPage(p, QRectF(6.5, 4.5, 8, 10));
}

void DrawPaste(QPainter& p) {
    p.setPen(QPen(QColor(0x6A, 0x45, 0x20), 1));
    p.setBrush(QColor(0xC8, 0x8E, 0x4A));
    p.drawRoundedRect(QRectF(1.5, 2.5, 11, 12.5), 1.5, 1.5);  // the board
    p.setBrush(QColor(0xA0, 0xA0, 0xA8));
    p.setPen(QPen(kInk, 1));
    p.drawRect(QRectF(4.5, 1.5, 5, 2.5));  // the clip
    // Drawn last so the page covers the board's lower right.
    DrawPage(p, QRectF(6.5, 6.5, 8, 8.5));
}

void DrawSelectAll(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x66, 0xCC));
    // Bars at y 4, 7 and 10; 13 fails the bound.
    for (qreal y = 4; y < 13; y += 3) p.drawRect(QRectF(3.5, y, 9, 1.6));  // every line chosen
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A dotted frame round the whole picture stands for the selection.
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
}

// A page of text with a green plus at its foot: a new script, or a file added to the project
// (with an arrow into the page).
void DrawPageWithPlus(QPainter& p, bool arrow) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 10, 13));
    p.setPen(QPen(QColor(0x20, 0x50, 0xC0), 1.2));
    // Text lines at y 3.5, 6 and 8.5.
    for (qreal y = 3.5; y < 10; y += 2.5) p.drawLine(QPointF(4.5, y), QPointF(10.5, y));
    const QColor green(0x10, 0xA0, 0x20);
    p.setPen(QPen(green, 2.4, Qt::SolidLine, Qt::FlatCap));
    // Only the add-file picture gets the arrow, pointing in from the left edge.
    if (arrow) {
        p.drawLine(QPointF(0.5, 12), QPointF(7, 12));
        p.drawLine(QPointF(4.5, 9.5), QPointF(7.5, 12));
        p.drawLine(QPointF(4.5, 14.5), QPointF(7.5, 12));
    }
    p.drawLine(QPointF(12, 9.5), QPointF(12, 15.5));
    p.drawLine(QPointF(9, 12.5), QPointF(15, 12.5));
}

}  // namespace

QIcon PaintedIcon(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    // Filled transparent first, since a new QPixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting is finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QIcon DrawnEditIcon(EditIcon icon) {
    return PaintedIcon(16, [icon](QPainter& p) {
        switch (icon) {
        case EditIcon::Cut: DrawCut(p); break;
        case EditIcon::Copy: DrawCopy(p); break;
        case EditIcon::Paste: DrawPaste(p); break;
        case EditIcon::SelectAll: DrawSelectAll(p); break;
        case EditIcon::NewScript: DrawPageWithPlus(p, false); break;
        case EditIcon::AddFile: DrawPageWithPlus(p, true); break;
        }
    });
}

QIcon EditCommandIcon(EditIcon icon) {
    // The names follow the first four EditIcon values; NewScript and AddFile lie past the table's
    // end, so only those four may be passed.
    static const char* const names[] = {"edit-cut", "edit-copy", "edit-paste", "edit-select-all"};
    const QString name = QString::fromLatin1(names[static_cast<int>(icon)]);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : DrawnEditIcon(icon);
}

}  // namespace vqz::ide
