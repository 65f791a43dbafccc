// Reading the model file: the whole file is parsed and checked first, and only then does it
// replace the model, so a bad file leaves the model as it was.
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/core/FileErrors.h"
#include "ide/model/ModelFile.h"
#include "platform/AtomicFile.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// A parsed element kept in memory, so that the whole file is checked before the model is touched.
struct Element {
    QString name;  // local name
    QXmlStreamAttributes attributes;
    QString text;  // the element's own character data
    std::vector<Element> children;
};

[[noreturn]] void Fail(const QString& detail) {
    throw EModelFileError((Tr("mesBadModelFile", "Ошибка в файле модели") + QStringLiteral(": ") + detail).toStdString());
}

// Builds the element tree with a stack of open elements: each end tag pops the innermost one into
// its parent, and the outermost element to close becomes the root.
Element ParseDocument(const QString& xml) {
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    std::optional<Element> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.push_back({reader.name().toString(), reader.attributes(), {}, {}});
            break;
        case QXmlStreamReader::EndElement: {
            Element done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(done);
            else
                open.back().children.push_back(std::move(done));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text chunks are appended, so an element with children also gathers the blanks
            // between its child tags; text outside any element is dropped.
            if (!open.empty()) open.back().text += reader.text();
            break;
        default: break;
        }
    }
    // On a syntax error the reader stops, and the partial tree is thrown away with the error's
    // line and column.
    if (reader.hasError())
        Fail(Tr("mesModelBadXml", "Нарушена разметка XML, строка %1, позиция %2")
                 .arg(reader.lineNumber())
                 .arg(reader.columnNumber()));
    if (!root) Fail(Tr("mesModelNoRoot", "В файле нет корневого элемента"));
    return std::move(*root);
}

// Leading and trailing blanks and control characters go.
QString TrimText(const QString& text) {
    // Every code unit at or below U+0020 counts as blank, so text wrapped in newlines and spaces
    // comes back bare.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() <= ' ') ++from;
    while (to > from && text[to - 1].unicode() <= ' ') --to;
    return text.mid(from, to - from);
}

QString Text(const Element& e, const char* name) {
    return e.attributes.value(QLatin1String(name)).toString();  // a missing text is empty
}

// A missing attribute reads as empty, fails the conversion and is an error, unlike in Text; blanks
// around the digits are allowed, and a value outside the int range also fails.
int32_t Int(const Element& e, const char* name) {
    const QStringView raw = e.attributes.value(QLatin1String(name));
    bool ok = false;
    const int32_t value = raw.trimmed().toInt(&ok);
    if (!ok)
        Fail(Tr("mesModelNotNumber", "Атрибут \"%1\" элемента <%2> не число: \"%3\"")
                 .arg(QLatin1String(name), e.name, raw.toString()));
    return value;
}

// A position or a size. The editor moves an action at most 10000 pixels past the others at a
// time, so nothing it writes comes near the bound; the bound keeps a hand-edited file far enough
// inside the integers that the sums of positions, sizes and shifts cannot overflow.
constexpr int32_t kMaxStoredCoordinate = 100000000;
// The label width, label height and space that an action is drawn with: the editor writes 25
// or 0, 8 and 4; far beyond them an action's picture could not be held.
constexpr int32_t kMaxStoredLayout = 1000;

// For example, space="1001" is refused against the bounds 0 to 1000, and the message names the
// attribute, the element and both bounds.
int32_t Bounded(const Element& e, const char* name, int32_t low, int32_t high) {
    const int32_t value = Int(e, name);
    if (value < low || value > high)
        Fail(Tr("mesModelNotInBounds", "Атрибут \"%1\" элемента <%2> вне пределов от %3 до %4: \"%5\"")
                 .arg(QLatin1String(name), e.name)
                 .arg(low)
                 .arg(high)
                 .arg(value));
    return value;
}

int32_t Coordinate(const Element& e, const char* name) {
    return Bounded(e, name, -kMaxStoredCoordinate, kMaxStoredCoordinate);
}

// A size is never negative.
int32_t Size(const Element& e, const char* name) {
    return Bounded(e, name, 0, kMaxStoredCoordinate);
}

int32_t Layout(const Element& e, const char* name) {
    return Bounded(e, name, 0, kMaxStoredLayout);
}

struct StoredLink {
    int32_t left = 0, top = 0, color = clTeal, target = -1;
    std::vector<QPoint> points;
};

// Each optional tells a missing section from an empty one: for a missing section Build leaves what
// the CAction constructor made, and a present section replaces it, even with nothing.
struct StoredAction {
    int32_t left = 0, top = 0, kind = 0, width = 0, height = 0, labelWidth = 0, labelHeight = 0, space = 0;
    QString name, typeName;
    std::optional<QStringList> comments;
    std::optional<std::vector<CAction::Vars>> vars;
    bool hasInLink = false;
    std::optional<StoredLink> input;
    std::vector<std::pair<int32_t, int32_t>> predecessors;  // act, out
    std::optional<std::vector<StoredLink>> outputs;
};

// Only left, top, color and dact are read, and all four are required; the other attributes the
// writer puts on a Link are ignored.
StoredLink ReadLink(const Element& e) {
    StoredLink link;
    link.left = Coordinate(e, "left");
    link.top = Coordinate(e, "top");
    link.color = Int(e, "color");
    link.target = Int(e, "dact");
    for (const Element& child : e.children) {
        if (child.name != QLatin1String("Points")) continue;
        // With several <Points> sections, the last one wins.
        link.points.clear();
        for (const Element& point : child.children)
            if (point.name == QLatin1String("Point")) link.points.emplace_back(Coordinate(point, "x"), Coordinate(point, "y"));
    }
    return link;
}

StoredAction ReadAction(const Element& e) {
    StoredAction a;
    a.left = Coordinate(e, "left");
    a.top = Coordinate(e, "top");
    a.kind = Int(e, "type");
    // The kind is checked before the sizes, so an unknown kind is reported even when later
    // attributes are bad as well.
    if (!FindActionKind(a.kind)) Fail(Tr("mesModelUnknownAction", "Неизвестный тип действия %1").arg(a.kind));
    a.width = Size(e, "width");
    a.height = Size(e, "height");
    a.labelWidth = Layout(e, "labelWidth");
    a.labelHeight = Layout(e, "labelHeight");
    a.space = Layout(e, "space");
    a.name = Text(e, "name");
    a.typeName = Text(e, "typeName");
    for (const Element& child : e.children) {
        if (child.name == QLatin1String("Comments")) {
            // emplace empties the list again, so a repeated <Comments> or <Variables> keeps only
            // its last occurrence.
            a.comments.emplace();
            for (const Element& c : child.children)
                if (c.name == QLatin1String("Comment")) a.comments->append(TrimText(c.text));
        } else if (child.name == QLatin1String("Variables")) {
            a.vars.emplace();
            for (const Element& v : child.children) {
                if (v.name != QLatin1String("Var")) continue;
                a.vars->push_back({static_cast<uint8_t>(Int(v, "type")), Text(v, "value"), Text(v, "min"),
                                   Text(v, "max"), TrimText(v.text), static_cast<uint8_t>(Int(v, "view"))});
            }
        } else if (child.name == QLatin1String("InLink")) {
            a.hasInLink = true;
            // A repeated <InLink> replaces the input link but adds to the predecessors.
            a.input.reset();
            for (const Element& c : child.children) {
                if (c.name == QLatin1String("Link"))
                    a.input = ReadLink(c);
                else if (c.name == QLatin1String("InAction"))
                    a.predecessors.emplace_back(Int(c, "act"), Int(c, "out"));
            }
        } else if (child.name == QLatin1String("Links")) {
            a.outputs.emplace();
            for (const Element& c : child.children)
                if (c.name == QLatin1String("Link")) a.outputs->push_back(ReadLink(c));
        }
    }
    return a;
}

std::vector<StoredAction> ReadActions(const Element& root) {
    const Element* actions = nullptr;
    for (const Element& child : root.children)
        if (child.name == QLatin1String("Actions")) actions = &child;
    // The last <Actions> child counts; a file without one, or with no action in it, or whose first
    // action is not of the begin kind, is refused.
    if (!actions) Fail(Tr("mesModelNoActions", "Нет элемента <Actions>"));
    std::vector<StoredAction> stored;
    for (const Element& child : actions->children)
        if (child.name == QLatin1String("Action")) stored.push_back(ReadAction(child));
    if (stored.empty() || stored.front().kind != akBegin) Fail(Tr("mesModelNoBegin", "Первое действие модели не является началом"));
    return stored;
}

// Only the port's offset and colour are set here; its target and bend points need every action
// built, so the second pass in Build sets them.
void ApplyLink(CLink& port, const StoredLink& stored) {
    port.Restore(stored.left, stored.top, stored.color);
}

void Build(CModel& model, const std::vector<StoredAction>& stored) {
    // This is reached only once the whole file has been read and checked, so every earlier refusal
    // leaves the model as it was.
    model.Clear();
    for (const StoredAction& s : stored) {
        // Each action takes its position in the file as its id, which is the number that the dact
        // and act attributes refer to.
        const auto id = static_cast<int32_t>(model.Actions().size());
        auto action = std::make_unique<CAction>(s.left, s.top, &model, id, s.kind);
        action->SetLayout(s.width, s.height, s.labelWidth, s.labelHeight, s.space);
        action->SetName(s.name);
        action->SetTypeName(s.typeName);
        if (s.comments) action->SetComments(*s.comments);
        if (s.vars) action->SetParameters(*s.vars);
        if (s.hasInLink) {
            // An <InLink> without a <Link> leaves the action with no input port, and links that
            // the file aims at it are then skipped below.
            action->RemoveInput();
            if (s.input) ApplyLink(action->SetInput(s.input->color), *s.input);
        }
        if (s.outputs) {
            while (!action->Outputs().empty()) action->RemoveLastOutput();
            for (const StoredLink& link : *s.outputs) ApplyLink(action->AddOutput(link.color), link);
        }
        model.Append(std::move(action));
    }
    // Links: a port whose target does not exist or takes no link stays unconnected.
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!stored[i].outputs) continue;
        CAction& action = *model.Actions()[i];
        for (size_t k = 0; k < stored[i].outputs->size(); ++k) {
            const StoredLink& link = (*stored[i].outputs)[k];
            CAction* target = model.ActionAt(link.target);
            if (!target || !target->Input()) continue;
            CLink& port = *action.Outputs()[k];
            port.Connect(target);
            // With fewer than two stored points, the link keeps whatever path Connect gave it.
            if (link.points.size() >= 2) port.SetPoints(link.points);
        }
    }
    // Each action lists the links that end at it once each: in the stored order where the
    // file names them, then any the file left out.
    for (size_t t = 0; t < stored.size(); ++t) model.Actions()[t]->OrderPredecessors(stored[t].predecessors);
    model.RenderAll();
    model.Redraw();
}

}  // namespace

void LoadModelText(CModel& model, const QString& xml) {
    Build(model, ReadActions(ParseDocument(xml)));
}

std::string LoadModelFile(CModel& model, const QString& path) {
    int code = 0;
    // The raw bytes are kept: they are decoded from Windows-1251 for parsing and returned
    // unchanged to the caller.
    auto bytes = ReadWholeFile(path.toStdString(), &code);
    // A file that cannot be read is reported with its path and the error code.
    if (!bytes) throw EModelFileError(CantOpenFileMessage(path, code).toStdString());
    try {
        LoadModelText(model, FromCp1251(*bytes));
    } catch (const EModelFileError& error) {
        // Each model error is prefixed with the quoted path, as in "a.mmd": followed by the
        // message; other exceptions pass through unchanged.
        throw EModelFileError(QStringLiteral("\"%1\": %2").arg(path, QString::fromStdString(error.what())).toStdString());
    }
    return std::move(*bytes);
}

}  // namespace vqz::ide
