#include "ide/core/ProjectFile.h"

#include <stdexcept>

#include "ide/core/CPage.h"
#include "ide/core/IModelTab.h"
#include "ide/core/XmlLines.h"
#include "ide/core/XmlFile.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// The file-name elements put a blank between the attribute's name and "=".
void AddFileNameElement(QStringList& lines, const QString& tag, const QString& fileName) {
    AddLine(lines, QStringLiteral("<%1 name =\"%2\">").arg(tag, EscapeXmlAttribute(fileName)));
    AddLine(lines, QStringLiteral("</%1>").arg(tag));
}

}  // namespace

void WritePageXml(const CPage& page, QStringList& lines) {
    AddLine(lines, XmlStartTag(QStringLiteral("Page"), {{QStringLiteral("type"), QString::number(page.Kind)},
                                                         {QStringLiteral("filename"), page.Name}}) + kLf);
    AddLine(lines, QStringLiteral("<Parameters>") + kLf);
    for (const Parametr& p : page.Parameters) {
        AddLine(lines, XmlStartTag(QStringLiteral("Parametr"), {{QStringLiteral("name"), p.name},
                                                                {QStringLiteral("type"), p.type},
                                                                {QStringLiteral("comment"), p.comment}}) + kLf);
        AddLine(lines, QStringLiteral("</Parametr>") + kLf);
    }
    AddLine(lines, QStringLiteral("</Parameters>") + kLf);
    AddLine(lines, QStringLiteral("<Includes>") + kLf);
    for (const QString& include : page.Includes) AddElement(lines, include, QStringLiteral("Include"), QString());
    AddLine(lines, QStringLiteral("</Includes>") + kLf);
    if (page.Model) AddFileNameElement(lines, QStringLiteral("ModelFileName"), page.Model->FileName);
    if (page.Script) AddFileNameElement(lines, QStringLiteral("ScriptFileName"), page.Script->FileName);
    AddLine(lines, QStringLiteral("</Page>") + kLf);
}

int PageKind(const XmlElement& element) {
    const QString* type = element.Attribute(QStringLiteral("type"));
    bool ok = false;
    const int kind = type ? type->trimmed().toInt(&ok, 10) : 0;
    if (!ok) {
        throw std::runtime_error((Tr("mesBadPageType", "Неверный тип страницы в файле проекта") +
                                  QStringLiteral(": \"%1\"").arg(type ? *type : QString()))
                                     .toStdString());
    }
    return kind;
}

void ReadPageXml(CPage& page, const XmlElement& element) {
    bool parametersRead = false;
    bool includesRead = false;
    for (const XmlElement& child : element.children) {
        if (child.name == QLatin1String("Parameters")) {
            if (!parametersRead) page.Parameters.clear();
            parametersRead = true;
            for (const XmlElement& p : child.children)
                if (p.name == QLatin1String("Parametr"))
                    page.Parameters.push_back({p.Value(QStringLiteral("name")), p.Value(QStringLiteral("type")),
                                               p.Value(QStringLiteral("comment"))});
        } else if (child.name == QLatin1String("Includes")) {
            if (!includesRead) page.Includes.clear();
            includesRead = true;
            for (const XmlElement& include : child.children)
                if (include.name == QLatin1String("Include")) page.Includes << include.text.trimmed();
        } else if (child.name == QLatin1String("ModelFileName")) {
            if (page.Model) {
                const QString name = child.Value(QStringLiteral("name"));
                if (IModelTab* model = ModelSide(page.Model.get()))
                    model->LoadFromDocumentDir(name);
                else
                    page.Model->FileName = name;  // kept for the next save
            }
        } else if (child.name == QLatin1String("ScriptFileName")) {
            if (page.Script) page.Script->LoadFromDocumentDir(child.Value(QStringLiteral("name")));
        }
    }
}

}  // namespace vqz::ide
