# tovalin_precompile_headers(): every library and program of four sources or
# more gets the Qt (and GoogleTest) headers its units all parse precompiled
# once. The set follows what the target links, so a logic library never sees
# a widget header. Targets of the same set (and the same position-independent
# code) share one precompiled header: a header costs as much disk as a few
# hundred objects. Call it after every target is defined.

# Qt's test library defines each target's own folders (for QFINDTESTDATA,
# which no test of ours uses): they would keep every test folder from
# sharing a header.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

# _tovalin_imported_links(TARGET OUT CHAIN): the imported libraries TARGET
# links (Qt's modules, GoogleTest), through every link of ours.
function(_tovalin_imported_links target out chain)
  set(found "")
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs ilibs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "NOTFOUND$" OR lib STREQUAL "" OR lib IN_LIST chain OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      list(APPEND found ${lib})
    else()
      _tovalin_imported_links(${lib} sub "${chain};${lib}")
      list(APPEND found ${sub})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(_tovalin_precompile target)
  set(headers <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QSet>
    <QDate> <QDateTime> <QObject> <QFile> <QDir> <QTextStream>
    <functional> <memory> <optional> <string> <vector>)
  _tovalin_links_matching(${target} "^Qt6?::Sql$" sql "${target}")
  if(sql)
    list(APPEND headers <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
  endif()
  _tovalin_links_matching(${target} "^Qt6?::Widgets$" widgets "${target}")
  if(widgets)
    list(APPEND headers <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
      <QComboBox> <QCheckBox> <QTableView> <QHeaderView> <QBoxLayout> <QGridLayout>)
  endif()
  _tovalin_links_matching(${target} "^GTest::(gtest|GTest|gmock|gtest_main)$" gtest "${target}")
  if(gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  # The key of the header set: the imported libraries linked, which decide
  # the headers and the definitions on the command line (GCC uses a header
  # only where every macro defined when it was made is defined alike; a
  # target's own definitions are not in any header it holds), and -fPIE.
  _tovalin_imported_links(${target} libs "${target}")
  list(SORT libs)
  list(REMOVE_DUPLICATES libs)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    set(type "LIBRARY")
  endif()
  string(MD5 key "${libs}|${type}")
  string(SUBSTRING "${key}" 0 12 key)
  # The header is made by a target of its own that links only those: it
  # waits for none of ours, and a target of ours lending its header to
  # another could close a cycle.
  set(donor tovalin_pch_${key})
  if(NOT TARGET ${donor})
    if(type STREQUAL "EXECUTABLE")
      add_executable(${donor} EXCLUDE_FROM_ALL ${_tovalin_pch_main})
    else()
      add_library(${donor} STATIC EXCLUDE_FROM_ALL ${_tovalin_pch_main})
    endif()
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${donor} PRIVATE ${libs})
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

function(tovalin_precompile_headers)
  set(_tovalin_pch_main ${CMAKE_BINARY_DIR}/tovalin_pch_main.cpp)
  file(WRITE ${_tovalin_pch_main} "// Only compiled: its target makes a precompiled header.\n__attribute__((weak)) int main() { return 0; }\n")
  _tovalin_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER_EQUAL 4)
      _tovalin_precompile(${target})
    endif()
  endforeach()
endfunction()
