/*
 * Converts a document's Page block between project-file XML and a PageEntry. WritePageXml appends
 * lines through the XmlLines helpers. ReadPageXml walks the element's children, with PageKind
 * checking its type. WithOwnFileNames fills in or drops the model and script names according to
 * the entry's kind.
 */
#include "ide/core/ProjectFile.h"

#include <stdexcept>

#include "ide/core/DocumentKind.h"
#include "ide/core/DocumentName.h"
#include "ide/core/XmlLines.h"
#include "ide/core/XmlFile.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// The file-name elements put a blank between the attribute's name and "=".
void AddFileNameElement(QStringList& lines, const QString& tag, const QString& fileName) {
    // The name is escaped, so a quote or ampersand in it stays inside the attribute.
    AddLine(lines, QStringLiteral("<%1 name =\"%2\">").arg(tag, EscapeXmlAttribute(fileName)));
    AddLine(lines, QStringLiteral("</%1>").arg(tag));
}

}  // namespace

void WritePageXml(const PageEntry& entry, QStringList& lines) {
    // These tags carry kLf ahead of the CR LF the saver appends; the file-name elements carry
    // none.
    AddLine(lines, XmlStartTag(QStringLiteral("Page"), {{QStringLiteral("type"), QString::number(entry.kind)},
                                                         {QStringLiteral("filename"), entry.name}}) + kLf);
    AddLine(lines, QStringLiteral("<Parameters>") + kLf);
    // A missing parameter list is written as an empty Parameters block, which ReadPageXml reads
    // back as an empty list rather than none.
    for (const Parametr& p : entry.parameters.value_or(std::vector<Parametr>{})) {
        AddLine(lines, XmlStartTag(QStringLiteral("Parametr"), {{QStringLiteral("name"), p.name},
                                                                {QStringLiteral("type"), p.type},
                                                                {QStringLiteral("comment"), p.comment}}) + kLf);
        AddLine(lines, QStringLiteral("</Parametr>") + kLf);
    }
    AddLine(lines, QStringLiteral("</Parameters>") + kLf);
    AddLine(lines, QStringLiteral("<Includes>") + kLf);
    for (const QString& include : entry.includes.value_or(QStringList{}))
        AddElement(lines, include, QStringLiteral("Include"), QString());
    AddLine(lines, QStringLiteral("</Includes>") + kLf);
    // A name the entry lacks is left out of the block.
    if (entry.modelFile) AddFileNameElement(lines, QStringLiteral("ModelFileName"), *entry.modelFile);
    if (entry.scriptFile) AddFileNameElement(lines, QStringLiteral("ScriptFileName"), *entry.scriptFile);
    AddLine(lines, QStringLiteral("</Page>") + kLf);
}

PageEntry WithOwnFileNames(PageEntry entry) {
    const bool model = KindHasModel(entry.kind);
    const bool script = KindHasScript(entry.kind);
    // A model kind named "plan.mv" without a model file gets "plan.mmd"; a name the element
    // already gave is kept.
    if (model && !entry.modelFile) entry.modelFile = ChangeFileExt(entry.name, kModelExtension);
    // A kind without a model drops any model name the element gave.
    if (!model) entry.modelFile.reset();
    if (script && !entry.scriptFile) entry.scriptFile = ChangeFileExt(entry.name, kScriptExtension);
    if (!script) entry.scriptFile.reset();
    return entry;
}

int PageKind(const XmlElement& element) {
    const QString* type = element.Attribute(QStringLiteral("type"));
    bool ok = false;
    // A missing attribute leaves ok false and so throws as well; surrounding blanks are trimmed,
    // so " 3 " reads as 3.
    const int kind = type ? type->trimmed().toInt(&ok, 10) : 0;
    if (!ok) {
        throw std::runtime_error((Tr("mesBadPageType", "Неверный тип страницы в файле проекта") +
                                  QStringLiteral(": \"%1\"").arg(type ? *type : QString()))
                                     .toStdString());
    }
    return kind;
}

PageEntry ReadPageXml(const XmlElement& element) {
    PageEntry entry;
    entry.kind = PageKind(element);
    entry.name = element.Value(QStringLiteral("filename"));
    for (const XmlElement& child : element.children) {
        if (child.name == QLatin1String("Parameters")) {
            if (!entry.parameters) entry.parameters.emplace();  // emptied once, then appended to
            std::vector<Parametr>& parameters = *entry.parameters;
            for (const XmlElement& p : child.children)
                if (p.name == QLatin1String("Parametr"))
                    parameters.push_back({p.Value(QStringLiteral("name")), p.Value(QStringLiteral("type")),
                                          p.Value(QStringLiteral("comment"))});
        } else if (child.name == QLatin1String("Includes")) {
            if (!entry.includes) entry.includes.emplace();
            QStringList& includes = *entry.includes;
            for (const XmlElement& include : child.children)
                if (include.name == QLatin1String("Include")) includes << include.text.trimmed();
        } else if (child.name == QLatin1String("ModelFileName")) {
            // A repeated file-name element overwrites the earlier one.
            entry.modelFile = child.Value(QStringLiteral("name"));
        } else if (child.name == QLatin1String("ScriptFileName")) {
            entry.scriptFile = child.Value(QStringLiteral("name"));
        }
    }
    return entry;
}

}  // namespace vqz::ide
