#pragma once
// A port of an action, and the link of a connected output port: its target action and the
// polyline by which it is drawn (first point at the port's centre, last at the target's
// input-port centre, bend points between). Every port is owned by its action.
#include <QPoint>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <vector>

class QPainter;

namespace vqz::ide {

class CAction;
class CModel;

// Hit tolerance around segments and bend points, in pixels.
inline constexpr int kNearTolerance = 5;
// Size of a port's square.
inline constexpr int kPortSize = 8;

// Whether (x, y) lies within the tolerance of the segment (x1, y1)-(x2, y2), measured
// vertically (horizontally only inside the widened box).
bool NearSegment(int x, int y, int x1, int y1, int x2, int y2);

class CLink {
public:
    // A port of owner. Colour -1 means teal. An output port takes its offset from the owner's
    // labelWidth and space and joins the owner's model's list of output ports.
    CLink(CAction* owner, int32_t index, int32_t color, bool output);
    // A copy of source for newOwner; the points are copied and the connection registered
    // with the target only when newTarget is given. Not appended to the owner's outputs.
    CLink(const CLink& source, CAction* newOwner, CAction* newTarget);
    ~CLink();
    CLink(const CLink&) = delete;
    CLink& operator=(const CLink&) = delete;

    // Connects this output port to target's input port; nothing when target is none or has
    // no input port. The caller disconnects a connected port first.
    void Connect(CAction* target);
    void Disconnect();
    // Tidies the polyline: ends on the port centres, near-aligned points snapped, bend points
    // on a straight line removed.
    void Normalize();

    bool PortContains(int x, int y) const;
    // The end point index of the first segment near (x, y), or -1.
    int SegmentAt(int x, int y) const;
    // The index of the first bend point within the tolerance of (x, y), or -1.
    int PointAt(int x, int y) const;
    // Inserts (x, y) as a bend point into the segment near it; its index, or -1.
    int InsertPoint(int x, int y);
    // Removes point index; the model's selected points of this link follow.
    void RemovePoint(int index);
    void SelectBendPoints();
    void DeselectBendPoints();

    // The port on the owner's bitmap (coordinates relative to the owner).
    void DrawPort(QPainter& painter) const;
    // The polyline in canvas coordinates, with bend-point handles and the arrow head; colour
    // -1 is the link's own.
    void Draw(QPainter& painter, Qt::PenStyle style, int32_t color, int penWidth) const;

    // The port's part of the model file.
    void WriteXml(QStringList& lines) const;

    // Centre of the port's square on the canvas.
    QPoint PortCentre() const;
    bool Connected() const { return target_ != nullptr; }
    bool IsOutput() const { return output_ != 0; }
    // The model of the owner, none for an action outside a model.
    CModel* Model() const;

    // The action the port belongs to, its number among the outputs (0 for the input port) and
    // the action its link ends at: only connecting and disconnecting change the target.
    CAction* Owner() const { return owner_; }
    int32_t Index() const { return index_; }
    CAction* Target() const { return target_; }
    // The port's colour (a Windows colour value) and its place relative to the owner.
    int32_t Color() const { return color_; }
    int32_t OffsetX() const { return offsetX_; }
    int32_t OffsetY() const { return offsetY_; }
    // The place and colour a model file gives the port.
    void Restore(int32_t offsetX, int32_t offsetY, int32_t color);

    // The polyline of a connected port (empty for an unconnected one).
    const std::vector<QPoint>& Points() const { return points_; }
    // Replaces the polyline (a model file's, or one drawn by hand); the model's selected points
    // of the link go, as they name points of the old one.
    void SetPoints(const std::vector<QPoint>& points);
    // Moves point index to a place or by an offset; an index outside changes nothing.
    void MovePoint(int index, QPoint to);
    void MovePointBy(int index, QPoint by);
    // Moves every point by an offset.
    void Translate(QPoint by);

private:
    void SetEndPoints();

    std::vector<QPoint> points_;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    int32_t color_;
    CAction* owner_;
    int32_t index_ = 0;
    CAction* target_ = nullptr;
    uint8_t output_;
    // An output port joins the list of its model's ports.
    void RegisterPort();
};

}  // namespace vqz::ide
