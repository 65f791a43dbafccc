/*
 * Splits paths and swaps extensions, treating both "/" and "\" as separators, and checks document
 * and subfolder names. A name that is empty, holds a separator, or is "..", or a subfolder path
 * with an empty or ".." part, makes it throw EBadDocumentName with the name quoted in the message.
 */
#include "ide/core/DocumentName.h"

#include <QStringList>

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

qsizetype LastSeparator(const QString& path) {
    // lastIndexOf gives -1 when the character is absent, so the result is -1 when the path has
    // neither separator. For example, "a/b\c" gives 3.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

qsizetype ExtensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder part does not start an extension: "v1.0/flow" gives -1, so
    // ChangeFileExt simply appends.
    return dot > LastSeparator(name) ? dot : -1;
}

}  // namespace

DocumentPath SplitDocumentPath(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    if (sep < 0) return {QString(), path};
    QString dir = path.left(sep + 1);
    // The separator is normalized, so "dir\x.mv" gives dir "dir/".
    dir.back() = QLatin1Char('/');
    return {dir, path.mid(sep + 1)};
}

QString ChangeFileExt(const QString& name, const QString& ext) {
    const qsizetype dot = ExtensionStart(name);
    return (dot < 0 ? name : name.left(dot)) + ext;
}

QString WithoutExt(const QString& name) {
    return ChangeFileExt(name, QString());
}

namespace {

// ".." leads out of a folder only as a whole step of a path: "v1..2" is a name like any other.
bool LeadsOut(const QString& step) {
    return step == QLatin1String("..");
}

}  // namespace

void CheckDocumentName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || LeadsOut(name)) {
        throw EBadDocumentName(
            (Tr("mesBadDocumentName", "Недопустимое имя документа") + QStringLiteral(": \"%1\"").arg(name))
                .toStdString());
    }
}

QString CheckSubfolderName(const QString& name) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        // The whole name is passed so the message shows it. The throw is certain, because an empty
        // or ".." part means the name is empty, holds a separator, or is "..".
        if (part.isEmpty() || LeadsOut(part)) CheckDocumentName(name);  // throws
    }
    return path;
}

}  // namespace vqz::ide
