#pragma once
// Turns a call-flow model into Merovan source: one function that runs the actions from the
// begin action along the links, each output port a conditional block, and an action reached
// by more than one link a labelled block that the other links jump to.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "ide/core/CPage.h"
#include "ide/model/CTree.h"

namespace vqz::ide {

class CAction;
class CModel;

// n tab characters; empty for n <= 0.
QString GenIndentText(int n);

class CScriptGenerator {
public:
    // The script of the model: the include lines, then the function. A model without actions
    // gives the include lines alone.
    QStringList Generate(const CModel& model, const QStringList& includes, const std::vector<Parametr>& parameters);

    // The tree of the latest generation, none when the model had no actions. It names actions
    // by key: look them up in the model as it is now.
    const CTree* GenTree() const { return tree_.get(); }
    // How often the run going on has reached an action (0, 1, or 2 for more than once; an
    // action goes back to 0 once written). Every count is 0 between runs.
    int VisitCount(ActionKey key) const;

private:
    void BuildTree(const CAction& action, CTreeNode& node);
    void EmitNode(const CTreeNode& node);
    // A play action: its comments, $Result and the play parameters, then the call and its branches.
    void PlayParams(const CAction& a);
    void EmitPlay(const CAction& a, const CTreeNode& node);
    void EmitPlayDtmf(const CAction& a, const CTreeNode& node);
    void Add(const QString& text) { lines_.append(text); }
    void AddIndented(const QString& text) { lines_.append(GenIndentText(indent_) + text); }
    void Block(const CTreeNode& child);
    void Comments(const CAction& action, bool indented);
    void Header(const CAction& action);
    void PortBlocks(const CAction& action, const CTreeNode& node, const char* const codes[4]);

    std::unique_ptr<CTree> tree_;
    // Each action reached, with how often, by key, for one run.
    struct Visit {
        int count = 0;
        const CAction* action = nullptr;
    };
    std::map<ActionKey, Visit> visits_;
    const std::vector<Parametr>* parameters_ = nullptr;
    QStringList lines_;
    int indent_ = 0;
};

}  // namespace vqz::ide
