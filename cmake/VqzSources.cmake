# How every folder collects its sources: a glob of the folder's *.cpp (and *.h, so that they
# show in IDEs), re-checked at each build, so a new file joins its library without a list to
# edit. Where one folder holds two libraries, the second names its files and the first is the
# glob EXCEPT those.
#   vqz_sources(<var> <folder> [EXCEPT file...] [ONLY file...])
function(vqz_sources var dir)
  cmake_parse_arguments(S "" "" "EXCEPT;ONLY" ${ARGN})
  if(NOT IS_ABSOLUTE ${dir})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endif()
  if(S_ONLY)
    list(TRANSFORM S_ONLY PREPEND ${dir}/ OUTPUT_VARIABLE found)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(file IN LISTS S_EXCEPT)
      list(REMOVE_ITEM found ${dir}/${file})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${file})
      list(REMOVE_ITEM found ${dir}/${header})
    endforeach()
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# A widget-free library: it cannot include a Qt Widgets header, in any spelling. <QWidget>
# is not on its include path at all, and the QtWidgets/ folder it could reach through Qt's
# include root is shadowed by one whose global header stops the compile.
function(vqz_widget_free target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/widget_free)
endfunction()
