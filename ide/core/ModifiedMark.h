#pragma once
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

// The text a document or inner tab shows while it holds unsaved changes.
inline QString ModifiedMark() {
    return Tr("mesChanged", "Изменен");
}

}  // namespace vqz::ide
