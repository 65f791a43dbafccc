#pragma once
#include <QStringList>

namespace vqz::ide {

// The highlighter's word list: the compiler's keywords and the names of its built-in functions.
QStringList SynLighterWords();

}  // namespace vqz::ide
