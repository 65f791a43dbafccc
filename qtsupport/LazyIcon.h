#pragma once
// Icons made when first drawn. Making a style's standard icon looks the name up in the icon
// theme and decodes every size the style has for it, which is most of what a window with tool
// bars does before it can appear; a lazy icon does that work the first time the icon is drawn or
// measured, once for every copy of it (actions, buttons and menus share the one icon).
#include <QIcon>
#include <QStyle>
#include <functional>

namespace vqz {

// make is called at most once, on the window thread, when the icon is first needed. The icon
// reports itself not empty without calling make (layouts ask before anything is drawn): make
// must give an icon that is not empty.
QIcon LazyIcon(std::function<QIcon()> make);

// The style's standard icon, made when first needed; style is the style of the window that
// shows it (the application's style if that one is gone by then).
QIcon LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which);

}  // namespace vqz
