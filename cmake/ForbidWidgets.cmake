# tovalin_forbid_widgets(TARGET...): the targets are logic libraries that must
# build without Qt Widgets.
# - At configure time the build stops when a target links Qt6::Widgets,
#   directly or through another library, or when one of its sources names a
#   header by its Qt module path (<QtWidgets/...>), which the core include
#   folder would otherwise find.
# - ctest's <target>.compiles_without_widgets builds a probe that includes
#   <QWidget> against the target and passes only when the header is not found.
# Call it after every target is defined (the link closure is read then).

# _tovalin_links_matching(TARGET REGEX OUT CHAIN): OUT is the link chain from
# TARGET to the first library whose name matches REGEX, or empty.
function(_tovalin_links_matching target regex out chain)
  set(found "")
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs ilibs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "NOTFOUND$" OR lib STREQUAL "" OR lib IN_LIST chain)
      continue()
    endif()
    if(lib MATCHES "${regex}")
      set(found "${target} -> ${lib}")
      break()
    endif()
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        _tovalin_links_matching(${lib} "${regex}" sub "${chain};${lib}")
        if(sub)
          set(found "${target} -> ${sub}")
          break()
        endif()
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(_tovalin_links_widgets target out chain)
  _tovalin_links_matching(${target} "^Qt6?::(Widgets|PrintSupport|Charts)$" found "${chain}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(tovalin_forbid_widgets)
  foreach(target IN LISTS ARGN)
    _tovalin_links_widgets(${target} chain "${target}")
    if(chain)
      message(FATAL_ERROR "${target} must build without Qt Widgets, but links them: ${chain}")
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${dir}/${src}")
      endif()
      file(STRINGS "${src}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt(Widgets|PrintSupport|Charts)/")
      if(hits)
        message(FATAL_ERROR "${target} must build without Qt Widgets, but ${src} includes: ${hits}")
      endif()
    endforeach()

    add_library(${target}_widget_probe OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/widget_probe.cpp)
    set_target_properties(${target}_widget_probe PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target}_widget_probe PRIVATE ${target})
    add_test(NAME ${target}.compiles_without_widgets
      COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target}_widget_probe)
    set_tests_properties(${target}.compiles_without_widgets PROPERTIES
      PASS_REGULAR_EXPRESSION "QWidget: No such file or directory" RESOURCE_LOCK build_folder)
  endforeach()
endfunction()
