/*
 * Implements the ports of actions and the polylines of their links. An output port adds itself to
 * its owner's model's port list when built and removes itself when destroyed. Connecting records
 * the owner as a predecessor of the target and starts a two-point polyline from port centre to the
 * target's input-port centre; disconnecting undoes both. Every edit that changes the polyline's
 * points or their indices tells the model first, because the model names selected points by index.
 * The hit tests and Normalize share NearSegment and kNearTolerance.
 */
#include "ide/model/CLink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ide/model/CAction.h"
#include "ide/model/CModel.h"

namespace vqz::ide {
// The box test, widened by the tolerance, bounds both coordinates; after it only the vertical gap
// to the line at x counts. Example: segment (0,0)-(10,10) and point (5,9) pass the box, the line
// gives y 5, and |5-9| = 4 ≤ 5, so the point is near.
bool NearSegment(int x, int y, int x1, int y1, int x2, int y2) {
    if (x < std::min(x1, x2) - kNearTolerance || x > std::max(x1, x2) + kNearTolerance) return false;
    if (y < std::min(y1, y2) - kNearTolerance || y > std::max(y1, y2) + kNearTolerance) return false;
    // A vertical segment has no slope; the box test has already bounded x, so this also avoids
    // dividing by zero.
    if (x1 == x2) return true;
    const float k = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
    const float c = static_cast<float>(y1) - k * static_cast<float>(x1);
    const auto lineY = static_cast<int64_t>(std::trunc(k * static_cast<float>(x) + c));
    return std::llabs(lineY - y) <= kNearTolerance;
}

// Only an output port gets an index and an offset; the input port keeps index 0 and offset (0, 0).
// Output ports are stacked 9 pixels apart, e.g. index 2 at offset 18, leaving 1 pixel between
// 8-pixel squares.
CLink::CLink(CAction* owner, int32_t index, int32_t color, bool output)
    : color_(color == -1 ? clTeal : color), owner_(owner), output_(output ? 1 : 0) {
    if (output) {
        index_ = index;
        offsetX_ = owner->LabelWidth() + 2 * owner->Space() + 40;
        offsetY_ = 9 * index;
    }
    RegisterPort();
}

// The copy takes its place in the new owner's model's port list through RegisterPort; without
// newTarget it stays unconnected with an empty polyline.
CLink::CLink(const CLink& source, CAction* newOwner, CAction* newTarget)
    : offsetX_(source.offsetX_),
      offsetY_(source.offsetY_),
      color_(source.color_),
      owner_(newOwner),
      index_(source.index_),
      output_(source.output_) {
    RegisterPort();
    if (newTarget && IsOutput()) {
        target_ = newTarget;
        points_ = source.points_;
        // The target's list of predecessors must match the link, as it does after Connect.
        newTarget->AddPredecessor(newOwner, index_);
    }
}

// Disconnect runs while the owner is still valid, so the target drops this predecessor and the
// model drops this link's selected points before the port leaves the port list.
CLink::~CLink() {
    Disconnect();
    if (!IsOutput()) return;
    if (CModel* model = Model()) model->RemovePort(this);
}

void CLink::Restore(int32_t offsetX, int32_t offsetY, int32_t color) {
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    color_ = color;
}

// The registrations go before the polyline is replaced, because they name indices of the old
// points.
void CLink::SetPoints(const std::vector<QPoint>& points) {
    if (CModel* model = Model()) model->UnselectLink(this);
    points_ = points;
}

void CLink::MovePoint(int index, QPoint to) {
    if (index >= 0 && index < static_cast<int>(points_.size())) points_[static_cast<size_t>(index)] = to;
}

void CLink::MovePointBy(int index, QPoint by) {
    if (index >= 0 && index < static_cast<int>(points_.size())) points_[static_cast<size_t>(index)] += by;
}

void CLink::Translate(QPoint by) {
    for (QPoint& point : points_) point += by;
}

void CLink::RegisterPort() {
    if (!IsOutput()) return;
    if (CModel* model = Model()) model->AddPort(this);
}

CModel* CLink::Model() const {
    return owner_ ? owner_->Model() : nullptr;
}

// 4 is half of kPortSize, so this is the centre of the square.
QPoint CLink::PortCentre() const {
    return {owner_->Left() + offsetX_ + 4, owner_->Top() + offsetY_ + 4};
}

// Needs a non-empty polyline and a target with an input port; Normalize calls it only after
// checking both.
void CLink::SetEndPoints() {
    points_.front() = PortCentre();
    points_.back() = target_->Input()->PortCentre();
}

// The old polyline is thrown away, so bend points are lost and a new straight two-point line is
// drawn.
void CLink::Connect(CAction* target) {
    if (!IsOutput() || !target || !target->Input()) return;
    target_ = target;
    target->AddPredecessor(owner_, index_);
    points_.clear();
    points_.push_back(PortCentre());
    points_.push_back(target->Input()->PortCentre());
}

// Registrations are dropped before the points are cleared, so none is left naming a point that is
// gone.
void CLink::Disconnect() {
    if (!target_) return;
    if (CModel* model = Model()) model->UnselectLink(this);
    target_->RemovePredecessor(owner_, index_);
    target_ = nullptr;
    points_.clear();
}

// The model drops a registration of this index and shifts later ones down before the erase; index
// must be inside the polyline.
void CLink::RemovePoint(int index) {
    if (CModel* model = Model()) model->PointRemoved(this, index);
    points_.erase(points_.begin() + index);
}

// Example: (0,0), (50,2), (100,0): the middle y is within 5 of 0 and snaps to 0, then (50,0) lies
// on the line from (0,0) to (100,0) and is removed, leaving two points.
void CLink::Normalize() {
    if (!target_ || points_.size() < 2) return;
    SetEndPoints();
    const int count = static_cast<int>(points_.size());
    if (count < 3) return;
    // A forward pass, so a snapped point can pull the next one onto the same axis.
    for (int i = 1; i <= count - 2; ++i) {
        QPoint& p = points_[static_cast<size_t>(i)];
        const QPoint& prev = points_[static_cast<size_t>(i - 1)];
        if (std::abs(p.x() - prev.x()) < kNearTolerance) p.setX(prev.x());
        if (std::abs(p.y() - prev.y()) < kNearTolerance) p.setY(prev.y());
    }
    QPoint& beforeLast = points_[static_cast<size_t>(count - 2)];
    const QPoint& last = points_.back();
    if (std::abs(last.x() - beforeLast.x()) < kNearTolerance) beforeLast.setX(last.x());
    if (std::abs(last.y() - beforeLast.y()) < kNearTolerance) beforeLast.setY(last.y());

    bool removed = true;
    // Each removal can put a new triple on a straight line, so passes repeat until one removes
    // nothing.
    while (removed) {
        removed = false;
        for (int k = static_cast<int>(points_.size()) - 1; k >= 2; --k) {
            // RemovePoint shrinks the vector while the loop runs, so an index past the end is
            // skipped.
            if (k >= static_cast<int>(points_.size())) continue;
            const QPoint a = points_[static_cast<size_t>(k - 2)];
            const QPoint m = points_[static_cast<size_t>(k - 1)];
            const QPoint b = points_[static_cast<size_t>(k)];
            if (NearSegment(m.x(), m.y(), a.x(), a.y(), b.x(), b.y())) {
                RemovePoint(k - 1);
                removed = true;
            }
        }
    }
}

// Strict comparisons leave the border pixels of the square outside.
bool CLink::PortContains(int x, int y) const {
    const int px = owner_->Left() + offsetX_;
    const int py = owner_->Top() + offsetY_;
    return px < x && x < px + kPortSize && py < y && y < py + kPortSize;
}

// The result is the end point of the segment, which is the index at which a point inserted into it
// goes.
int CLink::SegmentAt(int x, int y) const {
    for (size_t i = 1; i < points_.size(); ++i) {
        const QPoint& a = points_[i - 1];
        const QPoint& b = points_[i];
        if (NearSegment(x, y, a.x(), a.y(), b.x(), b.y())) return static_cast<int>(i);
    }
    return -1;
}

// Only bend points are tested, never the two ends, and the test is a square of tolerance,
// inclusive.
int CLink::PointAt(int x, int y) const {
    const int count = static_cast<int>(points_.size());
    for (int i = 1; i <= count - 2; ++i) {
        const QPoint& p = points_[static_cast<size_t>(i)];
        if (std::abs(x - p.x()) <= kNearTolerance && std::abs(y - p.y()) <= kNearTolerance) return i;
    }
    return -1;
}

// The model shifts registrations at or after i up before the new point takes index i.
int CLink::InsertPoint(int x, int y) {
    const int i = SegmentAt(x, y);
    if (i < 0) return i;
    if (CModel* model = Model()) model->PointInserted(this, i);
    points_.insert(points_.begin() + i, QPoint(x, y));
    return i;
}

void CLink::SelectBendPoints() {
    CModel* model = Model();
    if (!model) return;
    // Indices 1 to size-2 are the bend points; the ends stay with the ports.
    for (int i = 1; i + 1 < static_cast<int>(points_.size()); ++i) model->SelectPoint(this, i);
}

void CLink::DeselectBendPoints() {
    CModel* model = Model();
    if (!model) return;
    for (int i = 1; i + 1 < static_cast<int>(points_.size()); ++i) model->UnselectPoint(this, i);
}

}  // namespace vqz::ide
