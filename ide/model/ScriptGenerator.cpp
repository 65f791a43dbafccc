/*
 * Generate writes the include lines, builds a tree from the model's first action by following each
 * output link, then walks that tree to write one function and closes it with a final brace.
 * BuildTree and EmitNode share visits_. BuildTree counts how often each action is reached, capped
 * at 2, and expands an action only on its first reach, so later reaches become leaf nodes and
 * cycles end. EmitNode reads those counts and zeroes them. It writes a label before an action
 * reached twice, and a goto wherever an already written action turns up again.
 */
#include "ide/model/ScriptGenerator.h"

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"

namespace vqz::ide {
namespace {

// The value $Result is compared with, indexed by output port 0 to 3; PortBlocks skips any port
// outside that range.
const char* const kPlayCodes[4] = {"0", "1", "2", "3"};
// For a record action port 1 tests 999 rather than 1; the other ports match their own numbers.
const char* const kRecordCodes[4] = {"0", "999", "2", "3"};

// Parameter k, counted from 1; empty when the action has none.
QString Param(const CAction& action, size_t k) {
    // Parameter indexes from 0, so k = 1 reads index 0.
    const CAction::Vars* var = action.Parameter(static_cast<int>(k) - 1);
    // A missing parameter yields an empty string, which is written into the script as is.
    return var ? var->value : QString();
}

// The first child on that port, or null when the port has no link; BuildTree adds no child for a
// link without a target.
const CTreeNode* ChildOfPort(const CTreeNode& node, int32_t port) {
    for (const auto& child : node.children)
        if (child->port == port) return child.get();
    return nullptr;
}

}  // namespace

QString GenIndentText(int n) {
    return n > 0 ? QString(n, QLatin1Char('\t')) : QString();
}

QStringList CScriptGenerator::Generate(const CModel& model, const QStringList& includes,
                                       const std::vector<Parametr>& parameters) {
    // Every member is reset, so one generator can run again, and each run starts with no lines at
    // column 0.
    lines_.clear();
    indent_ = 0;
    // Only the address is kept, and Header reads the vector later in this same call.
    parameters_ = &parameters;
    for (const QString& name : includes) Add(QStringLiteral("#include \"%1\"").arg(name));
    visits_.clear();
    // Without actions the old tree is dropped too, so GenTree reports none.
    if (model.Actions().empty()) {
        tree_.reset();
        return lines_;
    }
    const CAction& begin = *model.Actions().front();
    tree_ = std::make_unique<CTree>(begin.Key());
    // The root counts as reached once before the walk, so a link back to it raises it to 2 and
    // stops there instead of expanding it again.
    visits_[begin.Key()] = {1, &begin};
    BuildTree(begin, tree_->Top());
    EmitNode(tree_->Top());
    // Closes the brace that the begin action opened after its header.
    Add(QStringLiteral("}"));
    visits_.clear();  // the counts belong to this run alone, the unreached ones too
    return std::move(lines_);
}

int CScriptGenerator::VisitCount(ActionKey key) const {
    const auto it = visits_.find(key);
    return it == visits_.end() ? 0 : it->second.count;
}

void CScriptGenerator::BuildTree(const CAction& action, CTreeNode& node) {
    for (size_t i = 0; i < action.Outputs().size(); ++i) {
        CAction* target = action.Outputs()[i]->Target();
        if (!target) continue;
        // One child per linked port, numbered by the output's index, so a port's number is its
        // position in Outputs.
        CTreeNode& child = CTree::AddChild(node, static_cast<int32_t>(i), action.Key(), target->Key());
        Visit& visit = visits_[target->Key()];
        visit.action = target;
        // The count saturates at 2, which is all EmitNode needs: 1 means a single reach, 2 means a
        // label plus gotos.
        if (visit.count < 2) ++visit.count;
        // Only the first reach recurses. Example: B linked from A and from C is expanded under A
        // (count 1) and becomes a leaf under C (count 2).
        if (visit.count != 2) BuildTree(*target, child);
    }
}

// Writes the node's code one tab deeper than its braces and restores the indent so later siblings
// line up.
void CScriptGenerator::Block(const CTreeNode& child) {
    AddIndented(QStringLiteral("{"));
    ++indent_;
    EmitNode(child);
    --indent_;
    AddIndented(QStringLiteral("}"));
}

void CScriptGenerator::Comments(const CAction& action, bool indented) {
    // A line break inside a comment line (a file can hold one) starts a new comment line, so
    // no comment text ends up as code.
    for (const QString& comment : action.Comments()) {
        for (const QString& line : CAction::CommentLines(comment)) {
            if (indented)
                AddIndented(QStringLiteral("//") + line);
            else
                Add(QStringLiteral("//") + line);
        }
    }
}

void CScriptGenerator::Header(const CAction& action) {
    // The function's name is the begin action's first parameter.
    const QString function = Param(action, 1);
    if (parameters_->empty()) {
        Add(QStringLiteral("void %1( void )").arg(function));
        return;
    }
    Add(QStringLiteral("void %1( ").arg(function));
    for (size_t i = 0; i < parameters_->size(); ++i) {
        const Parametr& p = (*parameters_)[i];
        // All lines but the last carry the comma; with (int, a, "x") and (int, b, "y") the lines
        // read "\tint $a,    //x" and "\tint $b     //y", then ")".
        const bool last = i + 1 == parameters_->size();
        Add(QStringLiteral("\t%1 $%2%3%4").arg(p.type, p.name, last ? QStringLiteral("     //") : QStringLiteral(",    //"),
                                                 p.comment));
    }
    Add(QStringLiteral(")"));
}

void CScriptGenerator::PortBlocks(const CAction& action, const CTreeNode& node, const char* const codes[4]) {
    for (const auto& child : node.children) {
        QString value;
        if (action.Kind() == akIf) {
            bool ok = false;
            const int count = Param(action, 1).toInt(&ok);
            // For an if action the first parameter holds the branch count. A port at or above it,
            // or one with no parameter at index port + 1, gets no block, and an unreadable count
            // drops every branch.
            if (!ok || child->port >= count || !action.Parameter(child->port + 1)) continue;
            // Port p compares with parameter p + 2 counted from 1, e.g. port 0 with the second,
            // since the first holds the count.
            value = Param(action, static_cast<size_t>(child->port) + 2);
        } else {
            if (child->port < 0 || child->port > 3) continue;
            value = QLatin1String(codes[child->port]);
        }
        // Each kept port becomes its own if, not an else chain, in the children's port order.
        AddIndented(QStringLiteral("if ( $Result == %1 )").arg(value));
        Block(*child);
    }
}

void CScriptGenerator::EmitNode(const CTreeNode& node) {
    // The tree was built in this run, which noted every action it reached.
    const auto reached = visits_.find(node.target);
    if (reached == visits_.end() || !reached->second.action) return;
    const CAction& a = *reached->second.action;
    int& visits = reached->second.count;
    if (visits == 0) {
        // A count of 0 means this action's code is already written in this run, so only a jump to
        // its label goes here.
        AddIndented(QStringLiteral("goto L%1;").arg(a.Id()));
        return;
    }
    // Example: action id 7 reached twice gets "label L7: " at its first emission and "goto L7;" at
    // every later node.
    if (visits == 2) Add(QStringLiteral("label L%1: ").arg(a.Id()));
    // Zeroing before the body turns any later node for this action into a goto, including one
    // inside its own branches.
    visits = 0;

    switch (a.Kind()) {
    case akBegin:
        Comments(a, false);
        Header(a);
        Add(QStringLiteral("{"));
        // The body starts one tab in, whatever the indent was.
        indent_ = 1;
        // Only the begin action's port 0 link is followed.
        if (const CTreeNode* child = ChildOfPort(node, 0)) EmitNode(*child);
        break;
    case akPlayMessage: EmitPlay(a, node); break;
    case akPlayMessageDTMF: EmitPlayDtmf(a, node); break;
    case akHangOff:
        Comments(a, true);
        AddIndented(QStringLiteral("CallHangoff( 0 );"));
        Add(QString());
        break;
    case akIf:
        Comments(a, true);
        // The if case of PortBlocks takes its values from the action's parameters, so this table
        // goes unread.
        PortBlocks(a, node, kPlayCodes);
        break;
    case akRecMessage:
        Comments(a, true);
        AddIndented(QStringLiteral("int $Result;"));
        AddIndented(QStringLiteral("$Result = RecordMessage( %1 );").arg(Param(a, 1)));
        Add(QString());
        PortBlocks(a, node, kRecordCodes);
        break;
    // Other kinds write nothing, and their branches are not visited.
    default: break;
    }
}

void CScriptGenerator::PlayParams(const CAction& a) {
    Comments(a, true);
    AddIndented(QStringLiteral("int $Result;"));
    // Parameters 3 to 5 go here; the play call itself uses 1 and 2.
    AddIndented(QStringLiteral("PlayParams( %1, %2, %3 );").arg(Param(a, 3), Param(a, 4), Param(a, 5)));
}

void CScriptGenerator::EmitPlay(const CAction& a, const CTreeNode& node) {
    PlayParams(a);
    // The first parameter is quoted as a string literal; the second goes in raw.
    AddIndented(QStringLiteral("$Result = PlayMessage( \"%1\", %2 );").arg(Param(a, 1), Param(a, 2)));
    Add(QString());
    PortBlocks(a, node, kPlayCodes);
}

// The digits' branch runs when a key was pressed ($Result other than 999), the other when none was.
void CScriptGenerator::EmitPlayDtmf(const CAction& a, const CTreeNode& node) {
    PlayParams(a);
    // The DTMF call takes parameters 1, 2 and 6, because 3 to 5 went to PlayParams above.
    AddIndented(QStringLiteral("$Result = PlayMessageDTMF( \"%1\", %2, %3 );").arg(Param(a, 1), Param(a, 2), Param(a, 6)));
    Add(QString());
    // Only ports 0 and 1 are written here; links on other ports are dropped.
    const CTreeNode* digits = ChildOfPort(node, 0);
    const CTreeNode* none = ChildOfPort(node, 1);
    if (digits) {
        AddIndented(QStringLiteral("if ( $Result != 999 )"));
        AddIndented(QStringLiteral("{"));
        // The indent is raised by hand rather than through Block, because the closing brace may
        // join the else.
        ++indent_;
        EmitNode(*digits);
        --indent_;
        if (none) {
            AddIndented(QStringLiteral("}else"));
            Block(*none);
        } else {
            AddIndented(QStringLiteral("}"));
        }
    } else if (none) {
        AddIndented(QStringLiteral("if ( $Result == 999 )"));
        Block(*none);
    }
}

}  // namespace vqz::ide
