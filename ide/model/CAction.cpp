#include "ide/model/CAction.h"

#include <QRegularExpression>
#include <algorithm>

#include "ide/core/CPage.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/model/CModelView.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

CAction::CAction(int32_t left_, int32_t top_, CModel* owner, int32_t id, int32_t kind)
    : Owner(owner), left(left_), top(top_), labelWidth(kind == akIf ? 25 : 0) {
    InitKind(kind, id);
    Render();
}

CAction::CAction(const CAction& source, CModel* newOwner)
    : Parameters(source.Parameters),
      Owner(newOwner),
      Kind(source.Kind),
      typeName(source.typeName),
      Id(source.Id),
      Key(source.Key),
      name(source.name),
      Comments(source.Comments),
      VisitCount(source.VisitCount),
      left(source.left),
      top(source.top),
      width(source.width),
      height(source.height),
      labelWidth(source.labelWidth),
      labelHeight(source.labelHeight),
      space(source.space) {
    Render();
}

CAction::~CAction() {
    // Every link that ends here is taken off its source port, which stays on its action.
    while (!Predecessors.empty()) {
        CAction* source = Predecessors.back();
        const int32_t port = PredecessorPorts.back();
        CLink* link = source->Output(port);
        if (link && link->Target == this) {
            link->Disconnect();
        } else {  // not a live connection: drop the entry itself
            Predecessors.pop_back();
            PredecessorPorts.pop_back();
        }
    }
    Input.reset();
    while (!Outputs.empty()) Outputs.pop_back();
}

QString CAction::ConditionLabel(int number) {
    return Tr("compIf", "Условие") + QStringLiteral(" %1").arg(number);
}

QStringList CAction::CommentLines(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void CAction::InitKind(int32_t kind, int32_t id) {
    Kind = kind;
    Id = id;
    Comments.clear();
    const ActionKindInfo* info = FindActionKind(kind);
    if (!info) return;
    if (info->hasInput) Input = std::make_unique<CLink>(this, 0, clTeal, false);
    for (size_t i = 0; i < info->outputColors.size(); ++i)
        Outputs.push_back(std::make_unique<CLink>(this, static_cast<int32_t>(i), info->outputColors[i], true));
    typeName = QString::fromLatin1(info->typeName);
    const QString idSuffix = kind == akBegin ? QString() : QStringLiteral(" %1").arg(id);
    name = Tr(info->nameKey, info->nameDefault) + idSuffix;
    Comments.append(Tr(info->commentKey, info->commentDefault) + idSuffix);
    for (const DefaultVar& def : info->vars) {
        Vars& var = AddVar();
        var.type = def.type;
        var.value = QString::fromUtf8(def.value);
        var.min = QString::fromUtf8(def.min);
        var.max = QString::fromUtf8(def.max);
        var.label = Tr(def.labelKey, def.labelDefault);
        var.view = def.view;
    }
    if (kind == akIf) Parameters.back().label = ConditionLabel(1);
    if (kind == akBegin) {
        const CPage* document = Owner ? Owner->Document() : nullptr;
        const bool main = document && document->IsProjectDocument();
        Parameters.front().value = main ? QStringLiteral("main") : QStringLiteral("func%1").arg(id);
        Parameters.front().view = main ? vwMainFunction : vwText;
    }
}

CAction::Vars& CAction::AddVar() {
    Parameters.emplace_back();
    return Parameters.back();
}

CLink* CAction::Output(int index) const {
    return index >= 0 && index < static_cast<int>(Outputs.size()) ? Outputs[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

void CAction::ComputeSize() {
    width = 5 * static_cast<int32_t>(name.size()) + 2 * space + labelWidth + 40;
    height = 48;
    for (const auto& port : Outputs) height = std::max(height, port->OffsetY + 8);
}

void CAction::Select() {
    if (Selected) return;
    Selected = true;
    if (Owner) {
        Owner->Selection.push_back(this);
        for (size_t i = 0; i < Predecessors.size(); ++i) {
            CLink* link = Predecessors[i]->Output(PredecessorPorts[i]);
            if (link && !link->Points.empty())
                Owner->SelectPoint(link, static_cast<int32_t>(link->Points.size()) - 1);
        }
        for (const auto& port : Outputs)
            if (port->Connected() && !port->Points.empty()) Owner->SelectPoint(port.get(), 0);
    }
    Render();
    if (CModelView* view = Owner ? Owner->View() : nullptr) view->FocusInnerControl();
}

void CAction::UnregisterLinkEnds() {
    for (size_t i = 0; i < Predecessors.size(); ++i) {
        CLink* link = Predecessors[i]->Output(PredecessorPorts[i]);
        if (link && !link->Points.empty())
            Owner->UnselectPoint(link, static_cast<int32_t>(link->Points.size()) - 1);
    }
    for (const auto& port : Outputs)
        if (port->Connected()) Owner->UnselectPoint(port.get(), 0);
}

void CAction::Deselect() {
    Selected = false;
    if (Owner) {
        std::erase(Owner->Selection, this);
        UnregisterLinkEnds();
    }
    Render();  // the plain icon goes over the frame on the back bitmap
    if (CModelView* view = Owner ? Owner->View() : nullptr) {
        view->UpdateCanvas(IconRect());
        view->FocusInnerControl();
    }
}

bool CAction::Contains(int x, int y) const {
    return left < x && x < left + width && top < y && y < top + height;
}

bool CAction::IconContains(int x, int y) const {
    return left + space + 8 < x && x < left + space + 40 && top < y && y < top + 32;
}

bool CAction::InputPortContains(int x, int y) const {
    return Input && Input->PortContains(x, y);
}

int CAction::OutputPortAt(int x, int y) const {
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i]->PortContains(x, y)) return static_cast<int>(i);
    return -1;
}

CLink* CAction::LinkAt(int x, int y) const {
    for (const auto& port : Outputs)
        if (port->Connected() && port->SegmentAt(x, y) >= 0) return port.get();
    return nullptr;
}

void CAction::RerouteLinks() {
    for (const auto& port : Outputs) port->Normalize();
    for (size_t i = 0; i < Predecessors.size(); ++i)
        if (CLink* link = Predecessors[i]->Output(PredecessorPorts[i])) link->Normalize();
}

}  // namespace vqz::ide
