// Actions: kinds with their defaults, geometry, hit tests, copies, selection and destruction.
#include <QPainter>

#include "tests/ide/ModelFixture.h"

namespace vqz::test {
using namespace vqz::ide;
namespace {

class ModelActionsTest : public ModelFixture {};

// One row per action kind: expected texts, output port colours in port order, and parameter
// labels, where nullptr stands for the computed condition label.
struct KindCase {
    int kind;
    const char* typeName;
    const char* name;
    const char* comment;
    bool input;
    std::vector<int32_t> colors;
    std::vector<const char*> labels;
};

TEST_F(ModelActionsTest, EachKindGetsItsPortsNameCommentAndParameters) {
    const std::vector<KindCase> cases = {
        {akPlayMessage, "PlayMessage", "Сообщение 3", "Проиграть сообщение 3", true, {clBlue, clRed},
         {"Голосовой файл", "Номер сообщения", "Скорость", "Максимальная скорость", "Затухание"}},
        {akPlayMessageDTMF, "PlayMessageDTMF", "Сообщение с DTMF 3", "Проиграть сообщение DTMF 3", true,
         {clBlue, clRed},
         {"Голосовой файл", "Номер сообщения", "Скорость", "Максимальная скорость", "Затухание",
          "Количество цифр"}},
        {akHangOff, "CallHangoff", "Конец 3", "Положить трубку 3", true, {}, {}},
        {akIf, "IF", "Условие 3", "Условный оператор 3", true, {clTeal}, {"Количество условий", nullptr}},
        {akRecMessage, "Record", "Запись 3", "Запись 3", true, {clBlue, clRed}, {"Максимальная длина записи"}},
    };
    CModelPage& tab = Document("kinds");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.typeName);
        // The number 3 passed here appears in the expected names and comments, as in "Сообщение
        // 3".
        CAction action(20, 30, &tab.Model(), 3, c.kind);
        EXPECT_EQ(action.TypeName(), QString::fromUtf8(c.typeName));
        EXPECT_EQ(action.Name(), QString::fromUtf8(c.name));
        EXPECT_EQ(action.Comments(), QStringList{QString::fromUtf8(c.comment)});
        ASSERT_TRUE(action.Input());
        EXPECT_EQ(action.Input()->Color(), clTeal);
        // Each kind has as many outputs as listed colours, each output numbered by its position
        // and owned by the action.
        ASSERT_EQ(action.Outputs().size(), c.colors.size());
        for (size_t i = 0; i < c.colors.size(); ++i) {
            EXPECT_EQ(action.Outputs()[i]->Color(), c.colors[i]);
            EXPECT_EQ(action.Outputs()[i]->Index(), static_cast<int>(i));
            EXPECT_EQ(action.Outputs()[i]->Owner(), &action);
        }
        ASSERT_EQ(action.Parameters().size(), c.labels.size());
        // A condition's label is the text of "compIf" (which also names the action) and its number.
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(action.Parameters()[i].label, c.labels[i] ? QString::fromUtf8(c.labels[i]) : CAction::ConditionLabel(1));
    }
    // An action built without a model still gets its parameters.
    CAction dtmf(0, 0, nullptr, 1, akPlayMessageDTMF);
    EXPECT_EQ(dtmf.Parameters()[5], (CAction::Vars{vtInteger, "1", "1", "100", "Количество цифр", vwSpin}));
    CAction condition(0, 0, nullptr, 1, akIf);
    EXPECT_EQ(condition.Parameters()[1], (CAction::Vars{vtInteger, "0", "0", "998", CAction::ConditionLabel(1), vwCondition}));
    // Output ports of actions in a model are listed by the model; those of others are not.
    const size_t before = tab.Model().Ports().size();
    {
        // An action placed in a model adds its two output ports to the model's list while it
        // exists; leaving the scope destroys it and removes them.
        CAction listed(0, 0, &tab.Model(), 9, akPlayMessage);
        EXPECT_EQ(tab.Model().Ports().size(), before + 2);
    }
    EXPECT_EQ(tab.Model().Ports().size(), before);
}

// The tab tells its model the canvas colour its pictures are drawn on; the model's copies keep none.
TEST_F(ModelActionsTest, AnActionsPictureIsDrawnOnTheCanvasColourOfItsTab) {
    CModelPage& tab = Document("flow");
    for (const QRgb colour : {QRgb{0xFFFFFF}, QRgb{0x80C0E0}}) {
        // The canvas colour is set before AddAction, so the picture drawn during the add uses it.
        ide.CanvasColor = colour;
        CAction& play = tab.Model().AddAction(100, 100, akPlayMessage);
        ASSERT_FALSE(play.Bitmap().isNull());
        // The mask drops the alpha byte, leaving only the RGB value to compare.
        EXPECT_EQ(play.Bitmap().pixel(0, 0) & 0xFFFFFF, colour);
    }
    CModel copy;
    // A model without a tab has no canvas, so its action keeps a null picture.
    CAction& copied = copy.AddAction(100, 100, akPlayMessage);
    EXPECT_TRUE(copied.Bitmap().isNull());
}

TEST_F(ModelActionsTest, BeginActionNamesMainOnlyInTheProjectsMainDocument) {
    CModelPage& main = Document("Project 1", dkMain);
    CModelPage& model = Document("flow");
    // The first action of each document is its begin action.
    const CAction& mainBegin = *main.Model().Actions().at(0);
    const CAction& modelBegin = *model.Model().Actions().at(0);
    EXPECT_EQ(mainBegin.Name(), QStringLiteral("Начало"));
    EXPECT_EQ(mainBegin.Comments(), QStringList{QStringLiteral("Принят входящий звонок")});
    // Only the main document's begin action names the function "main" and shows it with
    // vwMainFunction; other documents get a numbered name shown as plain text.
    EXPECT_EQ(mainBegin.Parameters().at(0), (CAction::Vars{vtText, "main", "", "", "Имя функции", vwMainFunction}));
    EXPECT_EQ(modelBegin.Parameters().at(0).value, QStringLiteral("func0"));
    EXPECT_EQ(modelBegin.Parameters().at(0).view, vwText);
    // A begin action has no input port and one output.
    EXPECT_FALSE(modelBegin.Input());
    EXPECT_EQ(modelBegin.Outputs().size(), 1u);
    EXPECT_EQ(mainBegin.Left(), 10);
    EXPECT_EQ(mainBegin.Top(), 10);
}

TEST_F(ModelActionsTest, GeometryFollowsTheNameAndThePorts) {
    CAction play(0, 0, nullptr, 1, akPlayMessage);  // "Сообщение 1": 11 characters
    // For this 11-character name the box is 103 by 48 pixels, and the picture matches that size.
    EXPECT_EQ(play.Width(), 103);
    EXPECT_EQ(play.Height(), 48);
    EXPECT_EQ(play.Bitmap().size(), QSize(103, 48));
    // Output 1 sits 48 pixels right of and 9 pixels below the action's corner, matching the port
    // ranges listed in HitTestsAreStrict.
    EXPECT_EQ(play.Outputs()[1]->OffsetX(), 48);
    EXPECT_EQ(play.Outputs()[1]->OffsetY(), 9);

    CAction condition(0, 0, nullptr, 1, akIf);
    EXPECT_EQ(condition.LabelWidth(), 25);
    EXPECT_EQ(condition.Outputs()[0]->OffsetX(), 73);
    // Ninety-nine more outputs and parameters give one hundred in total; Render recomputes the
    // height from them.
    for (int i = 1; i < 100; ++i) {
        condition.AddOutput(clTeal);
        condition.AddVar().value = QStringLiteral("12345");  // shown shortened, drawn without fault
    }
    condition.Render();
    EXPECT_EQ(condition.Height(), 899);
}

TEST_F(ModelActionsTest, HitTestsAreStrict) {
    CAction play(100, 50, nullptr, 1, akPlayMessage);  // ports at x 148..156, y 50..58 and 59..67
    // Points on a port's border count as outside: (150,60) is inside port 1, but x 148, x 156 and
    // y 59 all miss.
    EXPECT_EQ(play.OutputPortAt(150, 60), 1);
    EXPECT_EQ(play.OutputPortAt(148, 60), -1);
    EXPECT_EQ(play.OutputPortAt(156, 55), -1);
    EXPECT_EQ(play.OutputPortAt(150, 59), -1);
    EXPECT_EQ(play.OutputPortAt(150, 55), 0);
    EXPECT_TRUE(play.InputPortContains(104, 54));
    // Hit tests exclude edges here too: x 100, the action's left edge, misses the input port.
    EXPECT_FALSE(play.InputPortContains(100, 54));
    EXPECT_TRUE(play.IconContains(113, 51));
    // The icon is hit between x 112 and x 144, both excluded.
    EXPECT_FALSE(play.IconContains(112, 51));
    EXPECT_FALSE(play.IconContains(144, 51));
    EXPECT_TRUE(play.Contains(101, 51));
    // The box is 103 wide from x 100, so x 203 is just past it.
    EXPECT_FALSE(play.Contains(203, 51));
    CAction begin(0, 0, nullptr, 0, akBegin);
    // A begin action has no input port, so no point can hit one.
    EXPECT_FALSE(begin.InputPortContains(4, 4));
}

TEST_F(ModelActionsTest, CopyHasTheTextsButNoPortsLinksOrSelection) {
    CModelPage& tab = Document("copy");
    CAction& play = Place(tab, 100, 100, akPlayMessage);
    Link(*tab.Model().Actions()[0], 0, play);
    play.Parameter(0)->value = QStringLiteral("hello.wav");
    play.SetComments(play.Comments() + QStringList{QStringLiteral("second line")});
    ASSERT_TRUE(play.Selected());
    // Copying with no model keeps the action's texts, id and size but drops its ports, links and
    // selection.
    const CAction copy(play, nullptr);
    EXPECT_FALSE(copy.Selected());
    EXPECT_EQ(copy.Id(), play.Id());
    EXPECT_EQ(copy.Name(), play.Name());
    EXPECT_EQ(copy.Comments(), play.Comments());
    EXPECT_EQ(copy.Parameters(), play.Parameters());
    EXPECT_EQ(copy.Kind(), play.Kind());
    EXPECT_EQ(copy.Width(), play.Width());
    EXPECT_TRUE(copy.Outputs().empty());
    EXPECT_FALSE(copy.Input());
    EXPECT_TRUE(copy.Predecessors().empty());
    // The copy still has a rendered picture, unlike an action added to a model without a tab.
    EXPECT_FALSE(copy.Bitmap().isNull());
}

TEST_F(ModelActionsTest, DestroyingAnActionUnlinksEveryLinkIntoIt) {
    CModelPage& tab = Document("destroy");
    CModel& model = tab.Model();
    CAction& a = model.AddAction(100, 100, akPlayMessage);
    CAction& b = model.AddAction(300, 100, akHangOff);
    Link(a, 0, b);
    // Both outputs of a lead to b, so b has two predecessors.
    Link(a, 1, b);
    EXPECT_EQ(b.Predecessors().size(), 2u);
    model.DeleteAction(&b);
    EXPECT_EQ(a.Outputs().size(), 2u);
    EXPECT_FALSE(a.Outputs()[0]->Connected());
    EXPECT_FALSE(a.Outputs()[1]->Connected());
    EXPECT_TRUE(a.Outputs()[1]->Points().empty());
    // Three ports remain: the begin action's one output and a's two outputs.
    EXPECT_EQ(model.Ports().size(), 3u);  // the begin action's and a's
    // Deleting b leaves a's id unchanged.
    EXPECT_EQ(a.Id(), 1);
}

TEST_F(ModelActionsTest, SelectingRegistersTheEndsOfTheLinksOnce) {
    CModelPage& tab = Document("select");
    CModel& model = tab.Model();
    CAction& begin = *model.Actions()[0];
    CAction& play = model.AddAction(100, 100, akPlayMessage);
    CAction& end = model.AddAction(300, 100, akHangOff);
    Link(begin, 0, play);
    Link(play, 0, end);
    model.ClearSelection();
    play.Select();
    // Selecting twice must not add play or its link ends a second time.
    play.Select();  // already selected: nothing changes
    EXPECT_EQ(model.Selection(), std::vector<CAction*>{&play});
    // The selection lists one point for each link touching play: the link from begin and the link
    // to end.
    const std::vector<SelPoint> ends = {test::PointOf(begin.Outputs()[0].get(), 1),
                                         test::PointOf(play.Outputs()[0].get(), 0)};
    EXPECT_EQ(model.SelectedPoints(), ends);
    play.Deselect();
    EXPECT_TRUE(model.Selection().empty());
    EXPECT_TRUE(model.SelectedPoints().empty());
    EXPECT_FALSE(play.Selected());
}

TEST_F(ModelActionsTest, RenderingPaintsTheActionIntoTheCanvasPicture) {
    CModelPage& tab = Document("render");
    // The newest view belongs to the tab just created; its canvas is filled black so anything the
    // action paints shows up.
    FakeModelView& view = *views.back();
    view.back.fill(Qt::black);
    CAction& play = tab.Model().AddAction(100, 100, akPlayMessage);
    // The picture is white where the action's bitmap is white, inside the box only.
    EXPECT_EQ(view.back.pixelColor(100 + play.Width() - 1, 100 + 40), QColor(Qt::white));
    EXPECT_EQ(view.back.pixelColor(99, 99), QColor(Qt::black));
    // A selected action's icon has a red frame; deselecting paints the plain icon again.
    const auto redOnTopEdge = [&play] {
        int red = 0;
        for (int x = play.Space() + 8; x < play.Space() + 40; ++x) red += play.Bitmap().pixelColor(x, 0) == QColor(Qt::red);
        return red;
    };
    // AddAction leaves the new action selected, so its top edge shows the red frame.
    EXPECT_GT(redOnTopEdge(), 8);
    play.Deselect();
    EXPECT_EQ(redOnTopEdge(), 0);
    QImage frame(200, 200, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    CAction moved(50, 60, nullptr, 1, akHangOff);
    moved.DrawFrame(painter, 0x808080);
    painter.end();
    // DrawFrame paints in the given colour at the action's position, so a pixel on the frame at
    // (62,70) turns grey.
    EXPECT_EQ(frame.pixelColor(50 + 4 + 8, 70), QColor(0x80, 0x80, 0x80));
}

}  // namespace
}  // namespace vqz::test
