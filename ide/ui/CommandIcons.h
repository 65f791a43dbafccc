#pragma once
// The pictures of the commands: the style's own where it has a fitting one, drawn ones where its
// picture would look disabled or is missing.
#include <QIcon>

#include "ide/core/CommandRow.h"

class QStyle;

namespace vqz::ide {

// Made when the picture is first drawn, after the window has appeared; none for CommandIcon::None.
QIcon CommandImage(CommandIcon icon, QStyle* style);

}  // namespace vqz::ide
