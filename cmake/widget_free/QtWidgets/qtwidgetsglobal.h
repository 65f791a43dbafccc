// Found instead of Qt's own header only by the widget-free libraries (cmake/VqzSources.cmake):
// a widget header reached from one of them stops the build here.
#error "a widget-free library includes a Qt Widgets header: widgets belong in the ui/ libraries and vqz_qtwidgets"
