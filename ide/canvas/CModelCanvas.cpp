/*
 * Draws a model page onto two images: the back buffer, rebuilt from the model's actions, links and
 * selected link points, and the screen image that the host sees. Redraw renders the back buffer
 * and copies all of it to the screen. BlitRegion and CopyRegion copy a single rectangle, while the
 * Draw methods paint passing lines, rectangles, links and frames straight onto the screen, so the
 * next copy from the back buffer erases them. Every change reports the rectangle it touched
 * through Changed, and the page is attached to the canvas for the canvas's lifetime.
 */
#include "ide/canvas/CModelCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

#include "ide/core/CIdeState.h"
#include "ide/core/ToolkitColor.h"
#include "ide/model/CModelPage.h"

namespace vqz::ide {
namespace {

constexpr int64_t kMaxCanvasSide = 32767;

}  // namespace

CModelCanvas::CModelCanvas(CModelPage& page, CanvasHost& host) : page_(page), host_(host) {
    const QSize viewport = host.ViewportSize();
    // Four pixels less than the viewport each way, never below 1 by 1: a 10 by 3 viewport gives 6
    // by 1.
    Resize(QSize(std::max(1, viewport.width() - 4), std::max(1, viewport.height() - 4)));
    page_.AttachView(*this);
    // The back buffer must match the screen size before Present copies it.
    ClearBackBuffer();
    Present();
}

CModelCanvas::~CModelCanvas() {
    page_.DetachView(*this);
}

QColor CModelCanvas::CanvasColor() const {
    return QColor::fromRgb(page_.Ide().CanvasColor);
}

int32_t CModelCanvas::CanvasToolkitColor() const {
    return ToolkitColorFromQColor(CanvasColor());
}

void CModelCanvas::Resize(const QSize& size) {
    // An unchanged size keeps both the picture and the host's notice as they are.
    if (size == screen_.size()) return;
    screen_ = QImage(size, QImage::Format_RGB32);
    // A new screen starts in the canvas colour, but the back buffer keeps its old size, so every
    // caller clears it next.
    screen_.fill(CanvasColor());
    host_.CanvasResized(size);
}

void CModelCanvas::ClearBackBuffer() {
    back_ = QImage(screen_.size(), QImage::Format_RGB32);
    back_.fill(CanvasColor());
}

void CModelCanvas::RenderBackBuffer() {
    ClearBackBuffer();
    QPainter p(&back_);
    // Action bitmaps are ANDed into the canvas colour, so overlapping icons combine rather than
    // cover each other; links and points are then drawn normally.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (const auto& action : page_.Model().Actions()) {
        if (!action->Bitmap().isNull()) p.drawImage(action->Left(), action->Top(), action->Bitmap());
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const CLink* link : page_.Model().Ports()) link->Draw(p, Qt::SolidLine, -1, 1);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (const SelPoint& point : page_.Model().SelectedPoints()) {
        const CLink* link = page_.Model().Find(point.link);
        // A selected point whose link is gone, or whose index is out of range, is skipped rather
        // than read.
        if (!link || point.index < 0 || point.index >= static_cast<int>(link->Points().size())) continue;
        const QPoint c = link->Points()[static_cast<size_t>(point.index)];
        p.drawRect(QRect(c.x() - 4, c.y() - 4, 8, 8));  // its outline runs from x - 4 to x + 4
    }
}

void CModelCanvas::Present() {
    QPainter p(&screen_);
    // The whole screen is overwritten, so any passing drawing on it is lost.
    p.drawImage(0, 0, back_);
    p.end();
    Changed(screen_.rect());
}

void CModelCanvas::Redraw() {
    RenderBackBuffer();
    Present();
}

// Blit ANDs the back buffer's pixels into the screen, while Copy replaces them.
void CModelCanvas::BlitRegion(const QRect& region) { DrawRegion(region, QPainter::RasterOp_SourceAndDestination); }

void CModelCanvas::CopyRegion(const QRect& region) { DrawRegion(region, QPainter::CompositionMode_Source); }

void CModelCanvas::DrawRegion(const QRect& region, QPainter::CompositionMode mode) {
    // Clipped to the screen; a region lying wholly outside it draws and reports nothing.
    const QRect r = region.intersected(screen_.rect());
    if (r.isEmpty()) return;
    QPainter p(&screen_);
    p.setCompositionMode(mode);
    p.drawImage(r.topLeft(), back_, r);
    p.end();
    Changed(r);
}

bool CModelCanvas::FitCanvas() {
    const QSize viewport = host_.ViewportSize();
    // The sums are 64-bit, so a large left plus a width cannot overflow an int.
    int64_t w = viewport.width() - 4;
    int64_t h = viewport.height() - 4;
    bool grown = false;
    for (const auto& action : page_.Model().Actions()) {
        const int64_t right = int64_t{action->Left()} + action->Width();
        const int64_t bottom = int64_t{action->Top()} + action->Height();
        // Example: with a viewport 404 wide, w starts at 400, and an action at 390 with width 40
        // makes w 430 and marks the canvas grown.
        if (w < right) w = right, grown = true;
        if (h < bottom) h = bottom, grown = true;
    }
    // The picture is held twice (screen and back buffer); beyond the bound an action is off
    // the canvas rather than the program out of memory.
    const QSize size(static_cast<int>(std::clamp<int64_t>(w, 1, kMaxCanvasSide)),
                     static_cast<int>(std::clamp<int64_t>(h, 1, kMaxCanvasSide)));
    // On a changed size with nothing grown (a smaller viewport, or a clamp), the picture is
    // redrawn here; on growth it is redrawn below, even when the clamp kept the size.
    if (size != screen_.size()) {
        Resize(size);
        ClearBackBuffer();
        if (!grown) Redraw();  // the smaller picture still shows the model
    }
    if (grown) Redraw();
    return grown;
}

void CModelCanvas::DrawLine(QPoint from, QPoint to, Qt::PenStyle style, const QColor& color, int width) {
    QPainter p(&screen_);
    p.setPen(QPen(color, width, style));
    p.drawLine(from, to);
    p.end();
    // The reported area is the line's box widened by the pen width on each side, which covers the
    // pen's thickness.
    Changed(QRect(from, to).normalized().adjusted(-width, -width, width, width));
}

void CModelCanvas::DrawRect(const QRect& rect, Qt::PenStyle style, const QColor& color) {
    QPainter p(&screen_);
    p.setPen(QPen(color, 1, style));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.normalized());
    p.end();
    // The box grows by one pixel each way to cover the outline's pen.
    Changed(rect.normalized().adjusted(-1, -1, 1, 1));
}

void CModelCanvas::DrawLink(const CLink& link, Qt::PenStyle style, int32_t toolkitColor) {
    QPainter p(&screen_);
    link.Draw(p, style, toolkitColor, 1);
    p.end();
    // A link may run anywhere, so the whole screen is reported.
    Changed(screen_.rect());
}

void CModelCanvas::DrawFrame(const CAction& action, int32_t toolkitColor) {
    QPainter p(&screen_);
    action.DrawFrame(p, toolkitColor);
    p.end();
    // Only the action's icon box is reported, one pixel wider each way for the frame.
    Changed(action.IconRect().adjusted(-1, -1, 1, 1));
}

}  // namespace vqz::ide
