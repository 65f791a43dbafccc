#pragma once
// The kinds of document and the files each has: the main document has the project file, a
// model and a script; a model document a model and a script; a script document a script. Every
// file is named after the document, with the extension of its kind of file.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "ide/core/DocumentName.h"

namespace vqz::ide {

enum DocumentKind : uint8_t { dkMain = 0, dkModel = 1, dkScript = 2 };

inline const QString kProjectExtension = QStringLiteral(".fsprj");
inline const QString kModelExtension = QStringLiteral(".mmd");
inline const QString kScriptExtension = QStringLiteral(".mv");

inline bool KindHasModel(int kind) {
    return kind == dkMain || kind == dkModel;
}
inline bool KindHasScript(int kind) {
    return kind == dkMain || kind == dkModel || kind == dkScript;
}

// The full paths of the model and script files (in tab order) that a document of the kind named
// name has in the folder (ending in "/"); none for another kind. The project file is not one of
// them: it is the project's, named by the project.
inline QStringList KindFiles(int kind, const QString& folder, const QString& name) {
    QStringList files;
    if (KindHasModel(kind)) files << folder + ChangeFileExt(name, kModelExtension);
    if (KindHasScript(kind)) files << folder + ChangeFileExt(name, kScriptExtension);
    return files;
}

}  // namespace vqz::ide
