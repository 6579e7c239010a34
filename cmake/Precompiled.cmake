# tovalin_precompile_headers(): every library and program of four sources or
# more gets the Qt (and GoogleTest) headers its units all parse precompiled
# once. The set follows what the target links, so a logic library never sees
# a widget header. Call it after every target is defined.

function(_tovalin_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tovalin_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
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
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(tovalin_precompile_headers)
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
