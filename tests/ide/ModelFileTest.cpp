// The model file: its exact lines, round trips, Windows-1251, escaping, and files that are
// damaged or refer to actions that do not exist.
#include "ide/core/DocumentName.h"
#include "ide/model/ModelFile.h"
#include "platform/Cp1251.h"
#include "qtsupport/QtCp1251.h"
#include "tests/ide/ModelFixture.h"

namespace vqz::test {
using namespace vqz::ide;
namespace {

// Builds on the model fixture with a sample model, a field-by-field comparison of two models and a
// raw read of a tab's file; the tests save, load and compare through these.
class ModelFileTest : public ModelFixture {
protected:
    // A model with every kind, links with bend points, a loop and texts that need escaping.
    CModelPage& Sample() {
        // A model document; since no main document exists yet, the fixture adds one first, so this
        // page saves as "sample.mmd" in the temporary folder.
        CModelPage& tab = Document("sample");
        CModel& m = tab.Model();
        // A fresh model holds only the begin action at index 0; the actions added below take ids 1
        // to 5 in order (play 1, dtmf 2, choice 3, record 4, end 5), which later tests index
        // directly.
        CAction& begin = *m.Actions()[0];
        CAction& play = m.AddAction(100, 40, akPlayMessage);
        CAction& dtmf = m.AddAction(250, 40, akPlayMessageDTMF);
        CAction& choice = m.AddAction(400, 40, akIf);
        CAction& record = m.AddAction(100, 200, akRecMessage);
        CAction& end = m.AddAction(400, 200, akHangOff);
        // Link disconnects the port before connecting it, so every call here leaves exactly one
        // target on that output.
        Link(begin, 0, play);
        Link(play, 0, dtmf);
        Link(play, 1, end);
        Link(dtmf, 0, choice);
        Link(dtmf, 1, record);
        Link(record, 0, play);  // a loop
        Link(record, 1, end);
        choice.Parameter(0)->value = QStringLiteral("3");
        // The condition starts with one output and two parameters. Each pass adds one output and
        // one variable: i = 1 gives value "7" with ConditionLabel(2), and i = 2 gives "9" with
        // ConditionLabel(3). That leaves three outputs and four parameters, which the reload test
        // expects.
        for (int i = 1; i < 3; ++i) {
            choice.AddOutput(clTeal);
            choice.AddVar() = {vtInteger, QString::number(5 + 2 * i), "0", "998", CAction::ConditionLabel(i + 1), vwCondition};
        }
        // Port 2 exists only because of the two outputs added above.
        Link(choice, 2, end);
        CLink& bent = *play.Outputs()[1];
        // Keeps both ends of the link and puts two bend points between them, so saving must write
        // a non-empty Points list.
        bent.SetPoints({bent.Points().front(), QPoint(160, 250), QPoint(300, 250), bent.Points().back()});
        // The ampersand, angle bracket and quotes must be escaped in the file, and the Cyrillic
        // text must come out as Windows-1251 bytes.
        play.SetName(QStringLiteral("Привет & <\"мир\">"));
        play.Parameter(0)->value = QStringLiteral("C:\\Voice\\приветствие.wav");
        play.SetComments({QStringLiteral("первая строка"), QStringLiteral("second & <line>")});
        m.ClearSelection();
        m.RenderAll();
        return tab;
    }

    // Actions are compared by position, and each loaded action's id must equal its index. Targets
    // and predecessors are compared by id, because the two models own different objects.
    static void ExpectSameModel(const CModel& a, const CModel& b) {
        ASSERT_EQ(a.Actions().size(), b.Actions().size());
        for (size_t i = 0; i < a.Actions().size(); ++i) {
            SCOPED_TRACE(i);
            const CAction& x = *a.Actions()[i];
            const CAction& y = *b.Actions()[i];
            EXPECT_EQ(y.Id(), static_cast<int>(i));
            EXPECT_EQ(x.Kind(), y.Kind());
            EXPECT_EQ(x.Name(), y.Name());
            EXPECT_EQ(x.TypeName(), y.TypeName());
            EXPECT_EQ(x.Comments(), y.Comments());
            EXPECT_EQ(x.Parameters(), y.Parameters());
            EXPECT_EQ(QRect(x.Rect()), QRect(y.Rect()));
            EXPECT_EQ(x.LabelWidth(), y.LabelWidth());
            EXPECT_EQ(x.LabelHeight(), y.LabelHeight());
            EXPECT_EQ(x.Space(), y.Space());
            // Only whether an input exists is compared, not the input object itself.
            EXPECT_EQ(!x.Input(), !y.Input());
            ASSERT_EQ(x.Outputs().size(), y.Outputs().size());
            for (size_t k = 0; k < x.Outputs().size(); ++k) {
                const CLink& p = *x.Outputs()[k];
                const CLink& q = *y.Outputs()[k];
                EXPECT_EQ(p.Points(), q.Points());
                EXPECT_EQ(p.Color(), q.Color());
                EXPECT_EQ(QPoint(p.OffsetX(), p.OffsetY()), QPoint(q.OffsetX(), q.OffsetY()));
                EXPECT_EQ(p.Target() ? p.Target()->Id() : -1, q.Target() ? q.Target()->Id() : -1);
            }
            // Predecessors are compared as ordered (id, port) pairs, taken from the parallel
            // Predecessors and PredecessorPorts lists.
            std::vector<std::pair<int, int>> px, py;
            for (size_t k = 0; k < x.Predecessors().size(); ++k) px.emplace_back(x.Predecessors()[k]->Id(), x.PredecessorPorts()[k]);
            for (size_t k = 0; k < y.Predecessors().size(); ++k) py.emplace_back(y.Predecessors()[k]->Id(), y.PredecessorPorts()[k]);
            EXPECT_EQ(px, py);
        }
        // The loaded model's port registry must count exactly the outputs of all its actions, with
        // no stale entries left over from default ports.
        size_t ports = 0;
        for (const auto& action : b.Actions()) ports += action->Outputs().size();
        EXPECT_EQ(b.Ports().size(), ports);
    }

    // Returns undecoded bytes, so the encoding and line-ending checks compare exact file contents.
    std::string FileBytes(const CModelPage& tab) const { return ReadFile(tab.FilePath().toStdString()); }
};

TEST_F(ModelFileTest, ANewModelSavesAsTheBeginActionAlone) {
    // Passing dkMain skips the fixture's extra main document, so this page is the project's first
    // and its begin variable is "main".
    CModelPage& tab = Document("Project 1", dkMain);
    tab.Save();
    const QStringList expected = {
        R"(<?xml version="1.0" encoding="Windows-1251"?>)",
        "<Model>",
        "<Actions>",
        R"(<Action name="Начало" left="10" top="10" width="78" height="48" type="1" labelWidth="0" labelHeight="8" space="4" typeName="void">)",
        "<Comments>",
        "<Comment >",
        "Принят входящий звонок",
        "</Comment>",
        "</Comments>",
        "<Variables>",
        R"(<Var type="0" value="main" min="" max="" view="5">)",
        "Имя функции",
        "</Var>",
        "</Variables>",
        "<InLink>",
        "</InLink>",
        "<Links>",
        R"(<Link left="48" top="0" color="8421376" sact="0" dact="-1" index="0" type="1">)",
        "<Points>",
        "</Points>",
        "</Link>",
        "</Links>",
        "</Action>",
        "</Actions>",
        "</Model>",
    };
    // Every line ends in CR LF, the last one included, and the whole text is compared after
    // conversion to Windows-1251.
    EXPECT_EQ(FileBytes(tab), ToCp1251(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // Saving appends the .mmd extension to the document name.
    EXPECT_EQ(tab.FileName(), QStringLiteral("Project 1.mmd"));

    // A model document's begin action names its function "func0" instead of "main".
    CModelPage& other = Document("flow");
    other.Save();
    EXPECT_NE(FileBytes(other).find(R"(value="func0")"), std::string::npos);
}

TEST_F(ModelFileTest, SaveAndLoadReproduceTheModel) {
    CModelPage& tab = Sample();
    tab.Save();
    const std::string bytes = FileBytes(tab);
    EXPECT_NE(bytes.find(ToCp1251(QStringLiteral("первая строка"))), std::string::npos);  // Windows-1251
    EXPECT_NE(bytes.find("&amp; &lt;&quot;"), std::string::npos);

    CModelPage& copy = Document("copy");
    // Loading into another tab must rebuild the same model; the tab then takes the loaded file's
    // name.
    copy.Load(tab.FilePath());
    ExpectSameModel(tab.Model(), copy.Model());
    EXPECT_EQ(copy.FileName(), QStringLiteral("sample.mmd"));
    // The loaded model is the first undo copy; the mark stays as it was.
    EXPECT_TRUE(copy.CanUndo());
    EXPECT_FALSE(copy.IsModified());
    // Writing the loaded model gives the same file, also into a subfolder; nothing outside.
    pages.SaveTabAs(copy, QStringLiteral("Deleted Files/sample.~mmd"));
    EXPECT_EQ(copy.FilePath(), Folder() + QStringLiteral("Deleted Files/sample.~mmd"));
    EXPECT_EQ(FileBytes(copy), bytes);
    // A name that climbs out of the folder is refused before anything changes, so the file name
    // stays the subfolder one.
    EXPECT_THROW(pages.SaveTabAs(copy, QStringLiteral("../outside.mmd")), EBadDocumentName);
    EXPECT_EQ(copy.FileName(), QStringLiteral("Deleted Files/sample.~mmd"));
}

// The hang-up action is listed second, so it gets id 1 and the play action id 2. Each dact and
// InAction act is resolved by that position, not by the order in which actions were created.
TEST_F(ModelFileTest, LoadingReadsIdsByTheOrderInTheFileAndTrimsTexts) {
    // The hang-up action comes first after the begin action; the play action links to it.
    const QString xml = QStringLiteral(R"(<?xml version="1.0"?>
<Model><Actions>
<Action name="B" left="10" top="10" width="1" height="1" type="1" labelWidth="0" labelHeight="8" space="4" typeName="void">
<Comments><Comment >  two  </Comment><Comment >
lines	</Comment></Comments>
<Variables><Var type="0" value="start" min="" max="" view="0">  Имя  </Var></Variables>
<InLink></InLink>
<Links><Link left="48" top="0" color="8421376" sact="0" dact="2" index="0" type="1"><Points>
<Point x="62" y="14"></Point><Point x="104" y="44"></Point></Points></Link></Links>
</Action>
<Action name="End" left="300" top="40" width="1" height="1" type="4" labelWidth="0" labelHeight="8" space="4" typeName="CallHangoff">
<InLink><Link left="0" top="0" color="8421376" sact="1" dact="-1" index="0" type="0"><Points></Points></Link>
<InAction act="2" out="1"></InAction></InLink>
</Action>
<Action name="Play" left="100" top="40" width="1" height="1" type="2" labelWidth="0" labelHeight="8" space="4" typeName="PlayMessage">
<InLink><Link left="0" top="0" color="8421376" sact="2" dact="-1" index="0" type="0"><Points></Points></Link>
<InAction act="0" out="0"></InAction></InLink>
<Links><Link left="48" top="0" color="16711680" sact="2" dact="-1" index="0" type="1"><Points></Points></Link>
<Link left="48" top="9" color="255" sact="2" dact="1" index="1" type="1"><Points>
<Point x="152" y="53"></Point><Point x="304" y="44"></Point></Points></Link></Links>
</Action>
</Actions></Model>)");
    CModelPage& tab = Document("order");
    LoadModelText(tab.Model(), xml);
    CModel& m = tab.Model();
    ASSERT_EQ(m.Actions().size(), 3u);
    CAction& begin = *m.Actions()[0];
    CAction& end = *m.Actions()[1];
    CAction& play = *m.Actions()[2];
    EXPECT_EQ(end.Name(), QStringLiteral("End"));
    // Comment texts are trimmed: "  two  " becomes "two", and the newline and tab around "lines"
    // go.
    EXPECT_EQ(begin.Comments(), (QStringList{"two", "lines"}));
    EXPECT_EQ(begin.Parameters().at(0).label, QStringLiteral("Имя"));
    EXPECT_EQ(begin.Parameters().at(0).value, QStringLiteral("start"));
    EXPECT_EQ(begin.Outputs()[0]->Target(), &play);
    EXPECT_EQ(play.Outputs()[1]->Target(), &end);
    EXPECT_EQ(end.Predecessors(), std::vector<CAction*>{&play});
    EXPECT_EQ(play.Predecessors(), std::vector<CAction*>{&begin});
    // No Comments or Variables element: the defaults of the kind stay.
    EXPECT_EQ(play.Comments(), QStringList{QStringLiteral("Проиграть сообщение 2")});
    EXPECT_EQ(play.Parameters().size(), 5u);
    // The stored width="1" is ignored; the width is recomputed, here 5 * 4 + 8 + 40 = 68.
    EXPECT_EQ(play.Width(), 5 * 4 + 8 + 40);  // recomputed
}

// The stored condition carries three outputs, which replace the single default one. The third
// output is still linked to the hang-up action at index 5.
TEST_F(ModelFileTest, LoadingReplacesTheDefaultPortsOfAConditionByTheStoredOnes) {
    CModelPage& tab = Sample();
    tab.Save();
    CModelPage& copy = Document("copy");
    copy.Load(tab.FilePath());
    const CAction& choice = *copy.Model().Actions()[3];
    EXPECT_EQ(choice.Outputs().size(), 3u);
    EXPECT_EQ(choice.Outputs()[2]->Target(), copy.Model().Actions()[5].get());
    EXPECT_EQ(choice.Parameters().size(), 4u);
}

// Both dangling and refused references are tested here: dact 7 names no action, dact 0 targets the
// begin action, and InAction act 9 names nothing.
TEST_F(ModelFileTest, LinksThatNameNoActionOrNoInputBecomeUnconnectedPorts) {
    const QString xml = QStringLiteral(R"(<Model><Actions>
<Action name="B" left="10" top="10" width="1" height="1" type="1" labelWidth="0" labelHeight="8" space="4" typeName="void">
<Links><Link left="48" top="0" color="8421376" sact="0" dact="7" index="0" type="1"><Points>
<Point x="62" y="14"></Point><Point x="1" y="1"></Point></Points></Link></Links></Action>
<Action name="P" left="100" top="40" width="1" height="1" type="2" labelWidth="0" labelHeight="8" space="4" typeName="PlayMessage">
<InLink><Link left="0" top="0" color="8421376" sact="1" dact="-1" index="0" type="0"><Points></Points></Link>
<InAction act="0" out="0"></InAction><InAction act="9" out="3"></InAction></InLink>
<Links><Link left="48" top="0" color="16711680" sact="1" dact="0" index="0" type="1"><Points></Points></Link>
<Link left="48" top="9" color="255" sact="1" dact="1" index="1" type="1"><Points></Points></Link></Links>
</Action></Actions></Model>)");
    CModelPage& tab = Document("refs");
    LoadModelText(tab.Model(), xml);
    const CAction& begin = *tab.Model().Actions()[0];
    const CAction& play = *tab.Model().Actions()[1];
    // The output to the missing action 7 also loses its two stored points.
    EXPECT_FALSE(begin.Outputs()[0]->Connected());  // action 7 does not exist
    EXPECT_TRUE(begin.Outputs()[0]->Points().empty());
    EXPECT_FALSE(play.Outputs()[0]->Connected());  // the begin action takes no link
    // A link to itself without points gets its two ends; the stored predecessors that match no
    // link are dropped, the link that the file did not list is added.
    ASSERT_TRUE(play.Outputs()[1]->Connected());
    // A self link stored without points gets its two ends: the output port (152, 53) and the input
    // (104, 44).
    EXPECT_EQ(play.Outputs()[1]->Points(), (std::vector<QPoint>{{152, 53}, {104, 44}}));
    // The predecessor lists are rebuilt from the links. The stored begin entry (begin no longer
    // links here) and the act 9 entry are dropped, and the self link on port 1 is added.
    EXPECT_EQ(play.Predecessors(), std::vector<CAction*>{const_cast<CAction*>(&play)});
    EXPECT_EQ(play.PredecessorPorts(), std::vector<int32_t>{1});
    // Clearing a model whose action is its own predecessor must not fail.
    tab.Model().Clear();  // destroys cleanly
}

// Each case is written as Windows-1251 bytes and must be refused with the prefixed message. The
// target keeps its begin action, the same placed action object and its name.
TEST_F(ModelFileTest, ABadFileLeavesTheModelAndItsNameAlone) {
    const QString action = QStringLiteral(
        R"(<Action name="B" left="%1" top="10" width="1" height="1" type="%2" labelWidth="0" labelHeight="8" space="4" typeName="void"></Action>)");
    // Each refusal is told in the message table's words.
    const struct {
        const char* what;
        QString xml;
        QString message;
    } cases[] = {
        {"not well-formed", QStringLiteral("<Model><Actions></Model>"), "Нарушена разметка XML, строка 1, позиция 24"},
        {"no actions element", QStringLiteral("<Model></Model>"), "Нет элемента <Actions>"},
        {"no actions", QStringLiteral("<Model><Actions></Actions></Model>"), "Первое действие модели не является началом"},
        {"not a number", QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1x", "1")),
         "Атрибут \"left\" элемента <Action> не число: \"1x\""},
        {"missing number",
         QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1").remove(QStringLiteral(" type=\"1\""))),
         "Атрибут \"type\" элемента <Action> не число: \"%2\""},
        {"far position", QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("-2000000000", "1")),
         "Атрибут \"left\" элемента <Action> вне пределов от -100000000 до 100000000: \"-2000000000\""},
        {"negative size",
         QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1", "1").replace("width=\"1\"", "width=\"-50\"")),
         "Атрибут \"width\" элемента <Action> вне пределов от 0 до 100000000: \"-50\""},
        {"far label width",
         QStringLiteral("<Model><Actions>%1</Actions></Model>")
             .arg(action.arg("1", "1").replace("labelWidth=\"0\"", "labelWidth=\"100000000\"")),
         "Атрибут \"labelWidth\" элемента <Action> вне пределов от 0 до 1000: \"100000000\""},
        {"negative space",
         QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1", "1").replace("space=\"4\"", "space=\"-4\"")),
         "Атрибут \"space\" элемента <Action> вне пределов от 0 до 1000: \"-4\""},
        {"unknown kind", QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1", "9")),
         "Неизвестный тип действия 9"},
        {"pointer kind", QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1", "0")),
         "Неизвестный тип действия 0"},
        {"begin not first", QStringLiteral("<Model><Actions>%1</Actions></Model>").arg(action.arg("1", "4")),
         "Первое действие модели не является началом"},
    };
    CModelPage& tab = Sample();
    tab.Save();
    CModelPage& target = Document("target");
    // Added straight to the model, so the target holds two actions before any load.
    CAction& placed = target.Model().AddAction(200, 200, akHangOff);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(tmp.file("bad.mmd"), ToCp1251(c.xml));
        try {
            target.Load(Path("bad.mmd"));
            ADD_FAILURE() << "loaded";
        } catch (const EModelFileError& e) {
            // The message has the form: quoted path, then the common text, then the case's own
            // words.
            EXPECT_EQ(QString::fromUtf8(e.what()), "\"" + Path("bad.mmd") + "\": Ошибка в файле модели: " + c.message);
        }
        ASSERT_EQ(target.Model().Actions().size(), 2u);
        EXPECT_EQ(target.Model().Actions()[1].get(), &placed);
        EXPECT_EQ(target.FileName(), QStringLiteral("target.mmd"));
    }
    // A file that does not exist fails with the same exception type and also leaves the model
    // alone.
    EXPECT_THROW(target.Load(Path("missing.mmd")), EModelFileError);
    EXPECT_EQ(target.Model().Actions().size(), 2u);
}

TEST_F(ModelFileTest, AFailedSaveKeepsTheFileAndTheMark) {
    CModelPage& tab = Sample();
    tab.Save();
    const std::string before = FileBytes(tab);
    tab.SetModified(true);
    // These characters have no Windows-1251 code, so converting the text for saving fails.
    tab.Model().Actions()[1]->SetName(QStringLiteral("名前"));  // no Windows-1251 code
    EXPECT_THROW(tab.Save(), std::runtime_error);
    // The previous file must survive the failed save byte for byte, and the modified mark and undo
    // state stay as they were.
    EXPECT_EQ(FileBytes(tab), before);
    EXPECT_TRUE(tab.IsModified());
    EXPECT_TRUE(tab.CanUndo());
}

}  // namespace
}  // namespace vqz::test
