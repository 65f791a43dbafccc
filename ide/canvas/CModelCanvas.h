#pragma once
// The picture of a model tab's canvas, without widgets: the back bitmap that holds the whole
// model, and the screen image that the canvas widget shows, which is the back bitmap plus the
// feedback of a drag. Feedback is erased by drawing it again in the canvas colour and copying
// the back bitmap over it with AND, so white counts as transparent.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

#include "ide/model/CModelView.h"

namespace vqz::ide {

class CAction;
class CLink;
class CModelPage;

// What the canvas asks of the widgets around it.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // The screen image changed in a region (the widget repaints it).
    virtual void ScreenChanged(const QRect& region) = 0;
    // The canvas took a new size (the scrolling area follows).
    virtual void CanvasResized(const QSize& size) = 0;
    // The visible size of the scrolling area around the canvas.
    virtual QSize ViewportSize() const = 0;
    virtual void FocusInnerControl() = 0;
    virtual bool InnerControlActive() const = 0;
    virtual void ShowProperties(CAction* action, bool activatePage) = 0;
};

class CModelCanvas : public CModelView {
public:
    // Attaches itself to the tab as its view, sized to the host's viewport less 4 each way.
    CModelCanvas(CModelPage& page, CanvasHost& host);
    ~CModelCanvas() override;
    CModelCanvas(const CModelCanvas&) = delete;
    CModelCanvas& operator=(const CModelCanvas&) = delete;

    // CModelView
    QImage* BackBitmap() override { return &back_; }
    void UpdateCanvas(const QRect& region) override { CopyRegion(region); }
    void Redraw() override;
    void FocusInnerControl() override { host_.FocusInnerControl(); }
    bool InnerControlActive() const override { return host_.InnerControlActive(); }
    void ShowProperties(CAction* action, bool activatePage) override { host_.ShowProperties(action, activatePage); }
    void ModelReplaced() override {
        if (replaced_) replaced_();
    }
    // Who hears of the model's replacement (the mouse editor); an empty function for none.
    void OnModelReplaced(std::function<void()> listener) { replaced_ = std::move(listener); }

    // The model drawn into the back bitmap: actions (AND), links, marks of selected points.
    void RenderBackBuffer();
    // The screen becomes the back bitmap (plain copy).
    void Present();
    // The back bitmap goes onto the screen with AND: feedback stays where the model is white.
    void BlitBackBuffer() { BlitRegion(QRect(QPoint(0, 0), screen_.size())); }
    void BlitRegion(const QRect& region);
    // The back bitmap's region over the screen as it is (plain copy): what was drawn there goes.
    void CopyRegion(const QRect& region);
    void ClearBackBuffer();
    // Grows the canvas to hold every action, never below the viewport less 4; redraws when grown.
    bool FitCanvas();

    // Feedback on the screen.
    void DrawLine(QPoint from, QPoint to, Qt::PenStyle style, const QColor& color, int width);
    void DrawRect(const QRect& rect, Qt::PenStyle style, const QColor& color);
    void DrawLink(const CLink& link, Qt::PenStyle style, int32_t toolkitColor);
    void DrawFrame(const CAction& action, int32_t toolkitColor);

    const QImage& Screen() const { return screen_; }
    QSize Size() const { return screen_.size(); }
    QColor CanvasColor() const;
    int32_t CanvasToolkitColor() const;
    CModelPage& Page() const { return page_; }

private:
    void DrawRegion(const QRect& region, QPainter::CompositionMode mode);
    void Resize(const QSize& size);
    void Changed(const QRect& region) { host_.ScreenChanged(region); }

    CModelPage& page_;
    CanvasHost& host_;
    QImage back_;
    QImage screen_;
    std::function<void()> replaced_;
};

}  // namespace vqz::ide
