#include "ide/model/CAction.h"

#include <QRegularExpression>
#include <algorithm>

#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/model/CModelView.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

CAction::CAction(int32_t left, int32_t top, CModel* owner, int32_t id, int32_t kind)
    : owner_(owner), left_(left), top_(top), labelWidth_(kind == akIf ? 25 : 0) {
    InitKind(kind, id);
    Render();
}

CAction::CAction(const CAction& source, CModel* newOwner)
    : parameters_(source.parameters_),
      owner_(newOwner),
      kind_(source.kind_),
      typeName_(source.typeName_),
      id_(source.id_),
      key_(source.key_),
      name_(source.name_),
      comments_(source.comments_),
      left_(source.left_),
      top_(source.top_),
      width_(source.width_),
      height_(source.height_),
      labelWidth_(source.labelWidth_),
      labelHeight_(source.labelHeight_),
      space_(source.space_) {
    Render();
}

CAction::~CAction() {
    // Every link that ends here is taken off its source port, which stays on its action.
    while (!predecessors_.empty()) {
        CAction* source = predecessors_.back();
        const int32_t port = predecessorPorts_.back();
        CLink* link = source->Output(port);
        if (link && link->Target() == this) {
            link->Disconnect();
        } else {  // not a live connection: drop the entry itself
            predecessors_.pop_back();
            predecessorPorts_.pop_back();
        }
    }
    input_.reset();
    while (!outputs_.empty()) outputs_.pop_back();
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
    kind_ = kind;
    id_ = id;
    comments_.clear();
    const ActionKindInfo* info = FindActionKind(kind);
    if (!info) return;
    if (info->hasInput) input_ = std::make_unique<CLink>(this, 0, clTeal, false);
    for (size_t i = 0; i < info->outputColors.size(); ++i)
        outputs_.push_back(std::make_unique<CLink>(this, static_cast<int32_t>(i), info->outputColors[i], true));
    typeName_ = QString::fromLatin1(info->typeName);
    const QString idSuffix = kind == akBegin ? QString() : QStringLiteral(" %1").arg(id);
    name_ = Tr(info->nameKey, info->nameDefault) + idSuffix;
    comments_.append(Tr(info->commentKey, info->commentDefault) + idSuffix);
    for (const DefaultVar& def : info->vars) {
        Vars& var = AddVar();
        var.type = def.type;
        var.value = QString::fromUtf8(def.value);
        var.min = QString::fromUtf8(def.min);
        var.max = QString::fromUtf8(def.max);
        var.label = Tr(def.labelKey, def.labelDefault);
        var.view = def.view;
    }
    if (kind == akIf) parameters_.back().label = ConditionLabel(1);
    if (kind == akBegin) {
        const bool main = owner_ && owner_->OfProjectDocument();
        parameters_.front().value = main ? QStringLiteral("main") : QStringLiteral("func%1").arg(id);
        parameters_.front().view = main ? vwMainFunction : vwText;
    }
}

CAction::Vars& CAction::AddVar() {
    parameters_.emplace_back();
    return parameters_.back();
}

CAction::Vars* CAction::Parameter(int index) {
    return index >= 0 && index < static_cast<int>(parameters_.size()) ? &parameters_[static_cast<size_t>(index)]
                                                                      : nullptr;
}

const CAction::Vars* CAction::Parameter(int index) const {
    return const_cast<CAction*>(this)->Parameter(index);
}

void CAction::RemoveLastVar() {
    if (!parameters_.empty()) parameters_.pop_back();
}

CLink& CAction::AddOutput(int32_t color) {
    outputs_.push_back(std::make_unique<CLink>(this, static_cast<int32_t>(outputs_.size()), color, true));
    return *outputs_.back();
}

void CAction::RemoveLastOutput() {
    if (!outputs_.empty()) outputs_.pop_back();  // its link goes with it
}

CLink& CAction::SetInput(int32_t color) {
    input_.reset();
    input_ = std::make_unique<CLink>(this, 0, color, false);
    return *input_;
}

void CAction::RemoveInput() {
    input_.reset();
}

void CAction::ChangeConditionCount(int oldCount, int newCount) {
    for (int i = oldCount; i < newCount; ++i) {
        AddOutput(-1);
        Vars& condition = AddVar();
        condition.type = vtInteger;
        condition.value = QString::number(outputs_.size());
        condition.view = vwCondition;
        condition.label = ConditionLabel(static_cast<int>(outputs_.size()));
    }
    for (int i = newCount; i < oldCount && !outputs_.empty(); ++i) {
        RemoveLastOutput();  // its link goes with it
        RemoveLastVar();
    }
}

void CAction::AddPredecessor(CAction* source, int32_t port) {
    predecessors_.push_back(source);
    predecessorPorts_.push_back(port);
}

void CAction::RemovePredecessor(const CAction* source, int32_t port) {
    for (size_t i = 0; i < predecessors_.size(); ++i) {
        if (predecessors_[i] == source && predecessorPorts_[i] == port) {
            predecessors_.erase(predecessors_.begin() + static_cast<std::ptrdiff_t>(i));
            predecessorPorts_.erase(predecessorPorts_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CAction::OrderPredecessors(const std::vector<std::pair<int32_t, int32_t>>& listed) {
    std::vector<std::pair<CAction*, int32_t>> pending;
    for (size_t i = 0; i < predecessors_.size(); ++i) pending.emplace_back(predecessors_[i], predecessorPorts_[i]);
    predecessors_.clear();
    predecessorPorts_.clear();
    for (const auto& [id, port] : listed) {
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [&](const auto& entry) { return entry.first->id_ == id && entry.second == port; });
        if (it == pending.end()) continue;
        AddPredecessor(it->first, it->second);
        pending.erase(it);
    }
    for (const auto& [source, port] : pending) AddPredecessor(source, port);
}

void CAction::MoveTo(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
}

void CAction::SetLayout(int32_t width, int32_t height, int32_t labelWidth, int32_t labelHeight, int32_t space) {
    width_ = width;
    height_ = height;
    labelWidth_ = labelWidth;
    labelHeight_ = labelHeight;
    space_ = space;
}

CLink* CAction::Output(int index) const {
    return index >= 0 && index < static_cast<int>(outputs_.size()) ? outputs_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

void CAction::ComputeSize() {
    width_ = 5 * static_cast<int32_t>(name_.size()) + 2 * space_ + labelWidth_ + 40;
    height_ = 48;
    for (const auto& port : outputs_) height_ = std::max(height_, port->OffsetY() + 8);
}

void CAction::Select() {
    if (selected_) return;
    selected_ = true;
    if (owner_) {
        owner_->AddToSelection(*this);
        for (size_t i = 0; i < predecessors_.size(); ++i) {
            CLink* link = predecessors_[i]->Output(predecessorPorts_[i]);
            if (link && !link->Points().empty())
                owner_->SelectPoint(link, static_cast<int32_t>(link->Points().size()) - 1);
        }
        for (const auto& port : outputs_)
            if (port->Connected() && !port->Points().empty()) owner_->SelectPoint(port.get(), 0);
    }
    Render();
    if (CModelView* view = owner_ ? owner_->View() : nullptr) view->FocusInnerControl();
}

void CAction::UnregisterLinkEnds() {
    for (size_t i = 0; i < predecessors_.size(); ++i) {
        CLink* link = predecessors_[i]->Output(predecessorPorts_[i]);
        if (link && !link->Points().empty())
            owner_->UnselectPoint(link, static_cast<int32_t>(link->Points().size()) - 1);
    }
    for (const auto& port : outputs_)
        if (port->Connected()) owner_->UnselectPoint(port.get(), 0);
}

void CAction::Deselect() {
    selected_ = false;
    if (owner_) {
        owner_->RemoveFromSelection(*this);
        UnregisterLinkEnds();
    }
    Render();  // the plain icon goes over the frame on the back bitmap
    if (CModelView* view = owner_ ? owner_->View() : nullptr) {
        view->UpdateCanvas(IconRect());
        view->FocusInnerControl();
    }
}

bool CAction::Contains(int x, int y) const {
    return left_ < x && x < left_ + width_ && top_ < y && y < top_ + height_;
}

bool CAction::IconContains(int x, int y) const {
    return left_ + space_ + 8 < x && x < left_ + space_ + 40 && top_ < y && y < top_ + 32;
}

bool CAction::InputPortContains(int x, int y) const {
    return input_ && input_->PortContains(x, y);
}

int CAction::OutputPortAt(int x, int y) const {
    for (size_t i = 0; i < outputs_.size(); ++i)
        if (outputs_[i]->PortContains(x, y)) return static_cast<int>(i);
    return -1;
}

CLink* CAction::LinkAt(int x, int y) const {
    for (const auto& port : outputs_)
        if (port->Connected() && port->SegmentAt(x, y) >= 0) return port.get();
    return nullptr;
}

void CAction::RerouteLinks() {
    for (const auto& port : outputs_) port->Normalize();
    for (size_t i = 0; i < predecessors_.size(); ++i)
        if (CLink* link = predecessors_[i]->Output(predecessorPorts_[i])) link->Normalize();
}

}  // namespace vqz::ide
