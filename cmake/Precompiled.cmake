# tovalin_precompile_headers(): every library and program gets the Qt (and
# GoogleTest) headers its units all parse precompiled once. The set follows
# what the target links, so a logic library never sees a widget header.
# Call it after every target is defined.
#
# A precompiled header costs as much CPU as a few units and as much disk as a
# few hundred objects, so there are few: one per header set (and per set of
# the target's own compile options: the tests build unoptimised), made by a
# target of its own that links only the Qt modules (and GoogleTest) whose
# headers it holds. GCC takes a header made with fewer definitions than the
# unit's own (QT_CHARTS_LIB, a test's program path) as long as the header
# never names them; where it cannot, -Winvalid-pch says so and the unit
# compiles without it. A set that fewer than 8 sources use gets none.

# Qt's test library defines each target's own folders (for QFINDTESTDATA,
# which no test of ours uses): they would keep every test folder from
# sharing a header.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

# _tovalin_header_set(TARGET OUT): the name of TARGET's header set, or empty
# for a target that links no Qt.
function(_tovalin_header_set target out)
  set(parts "")
  _tovalin_links_matching(${target} "^Qt6?::Core$" core "${target}")
  _tovalin_links_matching(${target} "^Qt6?::Sql$" sql "${target}")
  _tovalin_links_matching(${target} "^Qt6?::Widgets$" widgets "${target}")
  _tovalin_links_matching(${target} "^GTest::(gtest|GTest|gmock|gtest_main)$" gtest "${target}")
  if(NOT core)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  foreach(part core sql widgets gtest)
    if(${part})
      list(APPEND parts ${part})
    endif()
  endforeach()
  list(JOIN parts "_" name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# _tovalin_make_donor(DONOR SET OPTIONS): the target that makes the header
# of SET, compiled with OPTIONS.
function(_tovalin_make_donor donor set options)
  set(headers <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QSet>
    <QDate> <QDateTime> <QObject> <QFile> <QDir> <QTextStream>
    <functional> <memory> <optional> <string> <vector>)
  set(libs Qt6::Core)
  if(set MATCHES "sql")
    list(APPEND headers <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
    list(APPEND libs Qt6::Sql)
  endif()
  if(set MATCHES "widgets")
    list(APPEND headers <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
      <QComboBox> <QCheckBox> <QTableView> <QHeaderView> <QBoxLayout> <QGridLayout>)
    list(APPEND libs Qt6::Widgets)
  endif()
  if(set MATCHES "gtest")
    list(APPEND headers <gtest/gtest.h>)
    list(APPEND libs GTest::gtest)
  endif()
  add_library(${donor} STATIC EXCLUDE_FROM_ALL ${_tovalin_pch_main})
  set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF COMPILE_OPTIONS "${options}")
  target_link_libraries(${donor} PRIVATE ${libs})
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

# _tovalin_skip_empty_mocs(TARGET): where no header of TARGET's sources
# declares a QObject, AUTOMOC's mocs_compilation.cpp is empty, and loading a
# precompiled header into it costs seconds for nothing.
function(_tovalin_skip_empty_mocs target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${dir}/${src}")
    endif()
    string(REGEX REPLACE "\\.(cpp|h)$" ".h" header "${src}")
    if(EXISTS "${header}")
      file(STRINGS "${header}" hits REGEX "Q_OBJECT|Q_GADGET")
      if(hits)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(bin ${target} BINARY_DIR)
  set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tovalin_precompile_headers)
  set(_tovalin_pch_main ${CMAKE_BINARY_DIR}/tovalin_pch_main.cpp)
  file(WRITE ${_tovalin_pch_main} "// Only compiled: its target makes a precompiled header.\n__attribute__((weak)) int main() { return 0; }\n")
  _tovalin_targets_under(${PROJECT_SOURCE_DIR} targets)
  # Each target's key (header set and its own options), and the sources of each key.
  set(keys "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    _tovalin_header_set(${target} set)
    if(count EQUAL 0 OR NOT set)
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    string(MD5 key "${set}|${options}")
    string(SUBSTRING "${key}" 0 12 key)
    set(key "${set}_${key}")
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(_sources_${key} 0)
      set(_options_${key} "${options}")
      set(_set_${key} ${set})
    endif()
    math(EXPR _sources_${key} "${_sources_${key}} + ${count}")
    list(APPEND _targets_${key} ${target})
  endforeach()
  foreach(key IN LISTS keys)
    if(_sources_${key} LESS 8)
      continue()
    endif()
    _tovalin_make_donor(tovalin_pch_${key} ${_set_${key}} "${_options_${key}}")
    foreach(target IN LISTS _targets_${key})
      target_precompile_headers(${target} REUSE_FROM tovalin_pch_${key})
      _tovalin_skip_empty_mocs(${target})
    endforeach()
  endforeach()
endfunction()
