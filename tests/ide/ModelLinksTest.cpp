// Links: connecting, tidying polylines, hit tests, registrations of selected points, arrows.
#include <QPainter>
#include <cmath>

#include "ide/model/CSegment.h"
#include "tests/ide/ModelFixture.h"

namespace vqz::test {
using namespace vqz::ide;
namespace {

class ModelLinksTest : public ModelFixture {
protected:
    ModelLinksTest() : tab(Document("links")), model(tab.Model()) {
        source = &model.AddAction(100, 50, akPlayMessage);
        target = &model.AddAction(300, 40, akHangOff);
        model.ClearSelection();
        link = source->Outputs()[1].get();
        link->Connect(target);
    }

    CModelPage& tab;
    CModel& model;
    CAction* source;
    CAction* target;
    CLink* link;
};

TEST_F(ModelLinksTest, ConnectRunsFromPortCentreToInputCentre) {
    EXPECT_EQ(link->Points(), (std::vector<QPoint>{{152, 63}, {304, 44}}));
    EXPECT_EQ(target->Predecessors(), std::vector<CAction*>{source});
    EXPECT_EQ(target->PredecessorPorts(), std::vector<int32_t>{1});
    // No target, or one without an input port, leaves the port unconnected.
    source->Outputs()[0]->Connect(model.Actions()[0].get());
    EXPECT_FALSE(source->Outputs()[0]->Connected());
    EXPECT_TRUE(source->Outputs()[0]->Points().empty());
    CLink teal(source, 0, -1, false);
    EXPECT_EQ(teal.Color(), clTeal);
}

TEST_F(ModelLinksTest, NormalizeSnapsBendPointsToTheirNeighbours) {
    link->SetPoints({{152, 63}, {202, 61}, {199, 46}, {304, 44}});
    link->Normalize();
    EXPECT_EQ(link->Points(), (std::vector<QPoint>{{152, 63}, {202, 63}, {202, 44}, {304, 44}}));
    // The ends follow the actions.
    source->MoveBy(10, 0);
    link->Normalize();
    EXPECT_EQ(link->Points().front(), QPoint(162, 63));
}

TEST_F(ModelLinksTest, NormalizeRemovesBendPointsOnAStraightLineUntilNoneIsLeft) {
    // Every bend point lies near the line through its neighbours once the earlier ones are gone.
    link->SetPoints({{152, 63}, {180, 57}, {220, 52}, {260, 49}, {304, 44}});
    link->Normalize();
    EXPECT_EQ(link->Points(), (std::vector<QPoint>{{152, 63}, {304, 44}}));
}

TEST_F(ModelLinksTest, SelectedPointsFollowWhenBendPointsComeAndGo) {
    link->SetPoints({{152, 63}, {200, 100}, {250, 100}, {251, 101}, {304, 44}});
    target->Select();  // registers the last point, 4
    model.SelectPoint(link, 2);
    link->Normalize();  // point 3 snaps onto point 2 and goes
    ASSERT_EQ(link->Points(), (std::vector<QPoint>{{152, 63}, {200, 100}, {250, 100}, {304, 44}}));
    EXPECT_EQ(model.SelectedPoints(), (std::vector<SelPoint>{test::PointOf(link, 3), test::PointOf(link, 2)}));
    const int inserted = link->InsertPoint(175, 80);  // on the first segment
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.SelectedPoints(), (std::vector<SelPoint>{test::PointOf(link, 4), test::PointOf(link, 3)}));
    EXPECT_EQ(link->Points()[3], QPoint(250, 100));
    for (const SelPoint& p : model.SelectedPoints()) EXPECT_LT(p.index, static_cast<int>(model.Find(p.link)->Points().size()));
    // A new polyline has points of its own: the selection of the old one's goes.
    link->SetPoints({{152, 63}, {304, 44}});
    EXPECT_TRUE(model.SelectedPoints().empty());
}

TEST_F(ModelLinksTest, HitTestsNeverNameTheEnds) {
    link->SetPoints({{152, 63}, {200, 63}, {200, 44}, {304, 44}});
    EXPECT_EQ(link->SegmentAt(152, 63), 1);
    EXPECT_EQ(link->SegmentAt(250, 46), 3);
    EXPECT_EQ(link->SegmentAt(250, 80), -1);
    EXPECT_EQ(link->PointAt(152, 63), -1);
    EXPECT_EQ(link->PointAt(304, 44), -1);
    EXPECT_EQ(link->PointAt(204, 59), 1);
    EXPECT_EQ(link->PointAt(205, 63), 1);
    EXPECT_EQ(link->PointAt(206, 63), -1);
    EXPECT_EQ(link->InsertPoint(250, 80), -1);
    EXPECT_EQ(link->Points().size(), 4u);
    EXPECT_EQ(source->LinkAt(250, 46), link);
    EXPECT_EQ(source->LinkAt(250, 80), nullptr);
}

TEST_F(ModelLinksTest, NearSegmentMeasuresVertically) {
    EXPECT_TRUE(NearSegment(50, 55, 0, 50, 100, 50));
    EXPECT_FALSE(NearSegment(50, 56, 0, 50, 100, 50));
    EXPECT_TRUE(NearSegment(3, 50, 0, 0, 0, 100));    // vertical: inside the widened box
    EXPECT_FALSE(NearSegment(106, 50, 0, 50, 100, 50));
    EXPECT_FALSE(NearSegment(12, 10, 0, 0, 10, 100));  // steep: far from the line's y at x
}

TEST_F(ModelLinksTest, DisconnectRemovesOnePredecessorEntry) {
    source->Outputs()[0]->Connect(target);
    ASSERT_EQ(target->Predecessors().size(), 2u);
    link->Disconnect();
    EXPECT_EQ(target->Predecessors(), std::vector<CAction*>{source});
    EXPECT_EQ(target->PredecessorPorts(), std::vector<int32_t>{0});
    EXPECT_TRUE(link->Points().empty());
}

TEST_F(ModelLinksTest, ArrowHeadPointsAtTheTarget) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    link->SetPoints({{152, 63}, {152, 44}, {304, 44}});
    link->Draw(painter, Qt::SolidLine, -1, 1);
    // A zero-length last segment draws no arrow and no fault.
    CLink still(source, 0, clBlue, true);
    still.Connect(target);
    still.SetPoints({{50, 50}, {50, 50}});
    still.Draw(painter, Qt::SolidLine, -1, 1);
    painter.end();
    EXPECT_EQ(image.pixelColor(300, 44), QColor(Qt::red));  // the tip, 4 short of the centre
    EXPECT_EQ(image.pixelColor(294, 41), QColor(Qt::red));  // a corner of the head
    EXPECT_EQ(image.pixelColor(294, 47), QColor(Qt::red));

    CSegment s;
    s.SetPoints(304, 44, 152, 44);
    s.SetLength(10);
    s.Reverse();
    s.SetLength(6);
    EXPECT_EQ(s.StartPoint(), QPoint(294, 44));
    EXPECT_EQ(s.EndPoint(), QPoint(300, 44));
    const CSegment left = CSegment::Perpendicular(s, true);
    const CSegment right = CSegment::Perpendicular(s, false);
    EXPECT_DOUBLE_EQ(left.dx, -right.dx);
    EXPECT_DOUBLE_EQ(left.dy, -right.dy);
    CSegment zero;
    zero.SetLength(3);
    EXPECT_FALSE(std::isnan(zero.dx));
}

TEST_F(ModelLinksTest, RerouteMovesEveryLinkEndOfTheAction) {
    CAction& other = model.AddAction(100, 200, akPlayMessage);
    other.Outputs()[0]->Connect(target);
    target->MoveBy(0, 20);
    target->RerouteLinks();
    EXPECT_EQ(link->Points().back(), QPoint(304, 64));
    EXPECT_EQ(other.Outputs()[0]->Points().back(), QPoint(304, 64));
}

}  // namespace
}  // namespace vqz::test
