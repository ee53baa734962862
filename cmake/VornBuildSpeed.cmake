# How the build is kept short on a small machine: a faster linker, debug
# information split out of the objects (and only line tables where a
# debugger is rarely needed), and precompiled headers shared by the targets.

# The linker: lld when the compiler can use it, else the default one.
option(VORN_FAST_LINKER "Link with lld when it is installed" ON)
if(VORN_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" VORN_HAVE_LLD)
  if(VORN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Debug information stays in .dwo files beside the objects, so the linker
# does not copy it into every program.
option(VORN_SPLIT_DWARF "Keep debug information out of the linked programs (-gsplit-dwarf)" ON)
if(VORN_SPLIT_DWARF AND CMAKE_BUILD_TYPE MATCHES "Deb")
  add_compile_options(-gsplit-dwarf)
endif()

# Debug information: line tables (-g1) unless asked for all of it. Line
# tables keep backtraces and profiles readable and compile about a fifth
# faster than full information; VORN_FULL_DEBUG_INFO=ON gives a debugger the
# variables and types of the programs and libraries back.
option(VORN_FULL_DEBUG_INFO "Full debug information in a RelWithDebInfo build (else line tables)" OFF)
if(NOT VORN_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
           "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()

# vorn_line_tables_only(<target>): line tables (-g1) for the tests, the
# benchmarks and the corpus replays whatever the setting above: backtraces
# keep their lines.
function(vorn_line_tables_only target)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# vorn_unoptimised_test_code(<target>): a test program's own code is
# compiled without optimisation (the libraries it tests are optimised). It
# runs once per test run, mostly inside the libraries, and optimising
# GoogleTest's expanded macros cost two fifths of the tests' compile time.
function(vorn_unoptimised_test_code target)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Precompiled headers (GCC only: the fuzz build with clang goes without).
# Three headers are built, each once, and reused by every target of its kind:
# the engines' (QtCore), the widgets' (QtWidgets, QScintilla) and the tests'
# (GoogleTest on top of those). A header is reused only where the compile
# flags are the same, hence a donor target of each kind with the same links.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VORN_FUZZ)
  set(vorn_pch_default ON)
else()
  set(vorn_pch_default OFF)
endif()
option(VORN_PCH "Precompile the headers most files include" ${vorn_pch_default})

set(VORN_PCH_ENGINE
  <algorithm> <functional> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QHash> <QList> <QMap> <QObject> <QProcess> <QRegularExpression>
  <QSet> <QString> <QStringList> <QTextStream> <QTimer> <QVariant>)
set(VORN_PCH_WIDGETS ${VORN_PCH_ENGINE}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox>
  <QFileDialog> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
  <QListWidget> <QMenu> <QMessageBox> <QPainter> <QPlainTextEdit> <QPushButton>
  <QStyle> <QTabWidget> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>
  <Qsci/qsciscintilla.h>)

if(VORN_PCH)
  set(ccache_sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${ccache_sloppiness}
        ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()

  # vorn_pch_donor(<kind> TEST? HEADERS ... LIBS ...): the target vorn_pch_<kind>
  # that builds a header once for every target of its kind.
  function(vorn_pch_donor kind)
    cmake_parse_arguments(A "TEST" "" "HEADERS;LIBS" ${ARGN})
    set(donor vorn_pch_${kind})
    add_library(${donor} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_donor.cpp)
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${donor} PRIVATE ${A_LIBS})
    if(A_TEST)
      vorn_line_tables_only(${donor})
      vorn_unoptimised_test_code(${donor})
    endif()
    target_precompile_headers(${donor} PRIVATE ${A_HEADERS})
  endfunction()

  # The tests' headers: GoogleTest on top of the engines' or the widgets'.
  # A header is used only with the same Qt module macros it was built with,
  # hence one for the engines' tests and one for the widgets' tests.
  set(test_extra <QTemporaryDir> <gtest/gtest.h> <gmock/gmock.h>
      ${CMAKE_SOURCE_DIR}/tests/support/gtestqt.h)
  vorn_pch_donor(engine HEADERS ${VORN_PCH_ENGINE} LIBS Qt6::Core)
  vorn_pch_donor(test TEST HEADERS ${VORN_PCH_ENGINE} ${test_extra} LIBS Qt6::Core GTest::gtest GTest::gmock)
  if(VORN_GUI)
    vorn_pch_donor(widgets HEADERS ${VORN_PCH_WIDGETS} LIBS Qt6::Widgets)
    vorn_pch_donor(test_widgets TEST HEADERS ${VORN_PCH_WIDGETS} ${test_extra}
                   LIBS Qt6::Widgets GTest::gtest GTest::gmock)
  endif()
endif()

# vorn_use_pch(<target> engine|widgets|test|test_widgets)
function(vorn_use_pch target kind)
  if(VORN_PCH AND TARGET vorn_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM vorn_pch_${kind})
  endif()
endfunction()
