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
    bool Connected() const { return Target != nullptr; }
    bool IsOutput() const { return Output != 0; }
    // The model of the owner, none for an action outside a model.
    CModel* Model() const;

    std::vector<QPoint> Points;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Color;
    CAction* Owner;
    int32_t Index = 0;
    CAction* Target = nullptr;
    uint8_t Output;

private:
    void SetEndPoints();
    // An output port joins the list of its model's ports.
    void RegisterPort();
};

}  // namespace vqz::ide
