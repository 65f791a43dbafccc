// The model file as text lines: one tag or one text per line (see ModelFile.h).
#include "ide/core/XmlLines.h"
#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/model/ModelFile.h"

namespace vqz::ide {
namespace {

// Decimal, with a minus sign for negatives, as the reader's toInt expects.
QString Num(int32_t value) {
    return QString::number(value);
}

}  // namespace

void CLink::WriteXml(QStringList& lines) const {
    // sact and dact are action ids, -1 for a port with no owner or no target, and index is 0 on an
    // input port; of these attributes the reader takes back only left, top, color and dact.
    AddLine(lines, XmlStartTag(QStringLiteral("Link"), {{QStringLiteral("left"), Num(offsetX_)},
                                                        {QStringLiteral("top"), Num(offsetY_)},
                                                        {QStringLiteral("color"), Num(color_)},
                                                        {QStringLiteral("sact"), Num(owner_ ? owner_->Id() : -1)},
                                                        {QStringLiteral("dact"), Num(target_ ? target_->Id() : -1)},
                                                        {QStringLiteral("index"), Num(IsOutput() ? index_ : 0)},
                                                        {QStringLiteral("type"), Num(output_)}}));
    AddLine(lines, QStringLiteral("<Points>"));
    // The points are the whole polyline with both ends; the reader restores them only when at
    // least two come back.
    for (const QPoint& point : points_) {
        AddLine(lines, XmlStartTag(QStringLiteral("Point"), {{QStringLiteral("x"), Num(point.x())},
                                                             {QStringLiteral("y"), Num(point.y())}}));
        AddLine(lines, XmlEndTag(QStringLiteral("Point")));
    }
    AddLine(lines, QStringLiteral("</Points>"));
    AddLine(lines, QStringLiteral("</Link>"));
}

void CAction::WriteVar(QStringList& lines, const Vars& var) const {
    AddLine(lines, XmlStartTag(QStringLiteral("Var"), {{QStringLiteral("type"), Num(var.type)},
                                                       {QStringLiteral("value"), var.value},
                                                       {QStringLiteral("min"), var.min},
                                                       {QStringLiteral("max"), var.max},
                                                       {QStringLiteral("view"), Num(var.view)}}));
    // The label is the Var's own text on a line of its own; the reader trims that text, so blanks
    // at either end of a label are lost through a save and load.
    AddLine(lines, EscapeXmlText(var.label));
    AddLine(lines, XmlEndTag(QStringLiteral("Var")));
}

void CAction::WriteXml(QStringList& lines) const {
    AddLine(lines, XmlStartTag(QStringLiteral("Action"), {{QStringLiteral("name"), name_},
                                                          {QStringLiteral("left"), Num(left_)},
                                                          {QStringLiteral("top"), Num(top_)},
                                                          {QStringLiteral("width"), Num(width_)},
                                                          {QStringLiteral("height"), Num(height_)},
                                                          {QStringLiteral("type"), Num(kind_)},
                                                          {QStringLiteral("labelWidth"), Num(labelWidth_)},
                                                          {QStringLiteral("labelHeight"), Num(labelHeight_)},
                                                          {QStringLiteral("space"), Num(space_)},
                                                          {QStringLiteral("typeName"), typeName_}}));
    // Each section is written even when empty, so on reload an empty list replaces the kind's
    // defaults instead of keeping them.
    AddLine(lines, QStringLiteral("<Comments>"));
    // Comments are trimmed on reading too, like labels.
    for (const QString& comment : comments_) AddElement(lines, comment, QStringLiteral("Comment"), QString());
    AddLine(lines, QStringLiteral("</Comments>"));
    AddLine(lines, QStringLiteral("<Variables>"));
    for (const Vars& var : parameters_) WriteVar(lines, var);
    AddLine(lines, QStringLiteral("</Variables>"));
    AddLine(lines, QStringLiteral("<InLink>"));
    if (input_) input_->WriteXml(lines);
    // predecessors_ and predecessorPorts_ are read at the same index: the action a link comes from
    // and the number of its output port.
    for (size_t i = 0; i < predecessors_.size(); ++i) {
        AddLine(lines, XmlStartTag(QStringLiteral("InAction"), {{QStringLiteral("act"), Num(predecessors_[i]->id_)},
                                                                {QStringLiteral("out"), Num(predecessorPorts_[i])}}));
        AddLine(lines, XmlEndTag(QStringLiteral("InAction")));
    }
    AddLine(lines, QStringLiteral("</InLink>"));
    AddLine(lines, QStringLiteral("<Links>"));
    for (const auto& port : outputs_) port->WriteXml(lines);
    AddLine(lines, QStringLiteral("</Links>"));
    AddLine(lines, QStringLiteral("</Action>"));
}

// Actions go in model order; the reader gives each action its position as id and refuses a file
// whose first action is not of the begin kind, so the ids written here are read back as positions.
QStringList ModelFileLines(const CModel& model) {
    QStringList lines;
    AddLine(lines, QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"));
    AddLine(lines, QStringLiteral("<Model>"));
    AddLine(lines, QStringLiteral("<Actions>"));
    for (const auto& action : model.Actions()) action->WriteXml(lines);
    AddLine(lines, QStringLiteral("</Actions>"));
    AddLine(lines, QStringLiteral("</Model>"));
    return lines;
}

// The whole text is built in memory before anything is written.
void SaveModelFile(const CModel& model, const QString& path) {
    SaveXmlLines(path, ModelFileLines(model));
}

}  // namespace vqz::ide
