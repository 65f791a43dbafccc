// How an action is drawn: its bitmap (icon, name, ports, condition labels, selection frame)
// and the outline of its icon while it is moved.
#include <QFont>
#include <QPainter>
#include <QPalette>

#include "ide/core/ToolkitColor.h"
#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/model/CModelView.h"
#include "ide/model/ComponentImages.h"

namespace vqz::ide {
namespace {

QColor WinColor(int32_t value) {
    return ToolkitColorToQColor(value, QPalette());
}

// Font sizes in points as the canvas gives them, at the screen's 96 pixels per inch.
QFont CanvasFont(int points) {
    QFont font;
    font.setPixelSize(points * 96 / 72);
    return font;
}

const QImage& Icon(int kind) {
    static const QImage icons[] = {ComponentImage(0, 32), ComponentImage(1, 32), ComponentImage(2, 32),
                                   ComponentImage(3, 32), ComponentImage(4, 32), ComponentImage(5, 32),
                                   ComponentImage(6, 32)};
    static const QImage none;
    return kind >= 0 && kind <= kLastActionKind ? icons[kind] : none;
}

// A condition value as its port shows it: at most three characters, then "...".
QString PortLabel(const QString& value) {
    return value.size() > 3 ? value.left(3) + QStringLiteral("...") : value;
}

}  // namespace

void CAction::Render() {
    ComputeSize();
    if (owner_ && !owner_->Shown()) {  // an undo copy is never shown: it keeps no picture
        bitmap_ = QImage();
        return;
    }
    bitmap_ = QImage(width_, height_, QImage::Format_RGB32);
    bitmap_.fill(QColor::fromRgb(owner_ ? owner_->CanvasColor() : 0xFFFFFF));
    QPainter p(&bitmap_);
    p.drawImage(space_ + 8, 0, Icon(kind_));
    p.setFont(CanvasFont(8));
    p.setPen(Qt::black);
    const QFontMetrics metrics(p.font());
    p.drawText(space_ + 8, 34 + metrics.ascent(), name_);
    if (input_) input_->DrawPort(p);
    p.setFont(CanvasFont(5));
    const QFontMetrics small(p.font());
    for (size_t i = 0; i < outputs_.size(); ++i) {
        const CLink& port = *outputs_[i];
        if (IsCondition() && i + 1 < parameters_.size()) {
            p.setPen(WinColor(port.Color()));
            p.drawText(2 * space_ + 40, port.OffsetY() - 2 + small.ascent(), PortLabel(parameters_[i + 1].value));
        }
        port.DrawPort(p);
    }
    if (selected_) {
        p.setPen(QPen(WinColor(clRed), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(space_ + 8, 0, 32, 32);
        p.drawRect(space_ + 9, 1, 30, 30);
    }
    p.end();
    CModelView* view = owner_ ? owner_->View() : nullptr;
    if (QImage* back = view ? view->BackBitmap() : nullptr) {
        QPainter b(back);
        b.drawImage(left_, top_, bitmap_);
    }
}

void CAction::DrawFrame(QPainter& painter, int32_t color) const {
    painter.save();
    painter.setPen(QPen(WinColor(color), 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(left_ + space_ + 8, top_, 32, 32);
    painter.restore();
}

}  // namespace vqz::ide
