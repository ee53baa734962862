include(${CMAKE_CURRENT_LIST_DIR}/VornBuildSpeed.cmake)

# Small helpers so that each subsystem's CMakeLists stays a few lines long.

# vorn_engine_library(<subsystem> SOURCES ... [LIBS ...])
# Makes the engine library vorn_<subsystem>. Engines use QtCore (and what
# they list) but never QtWidgets.
function(vorn_engine_library sub)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(vorn_${sub} STATIC ${A_SOURCES})
  target_include_directories(vorn_${sub} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vorn_${sub} PUBLIC Qt6::Core ${A_LIBS})
  vorn_use_pch(vorn_${sub} engine)
endfunction()

# vorn_ui_library(<subsystem> SOURCES ... [LIBS ...]) makes vorn_<subsystem>_ui.
function(vorn_ui_library sub)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(vorn_${sub}_ui STATIC ${A_SOURCES})
  target_include_directories(vorn_${sub}_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vorn_${sub}_ui PUBLIC Qt6::Widgets ${A_LIBS})
  vorn_use_pch(vorn_${sub}_ui widgets)
endfunction()

# vorn_program_module(<target> <file name> SOURCES ... LIBS ...): a module
# the programs load on first use (core/programmodule.h), <file name>.so in
# <bin>/../lib/vornstudio/modules, in the build tree as where it is
# installed. A folder of their own below lib/vornstudio: a package holding
# shared objects directly below /usr/lib gets ldconfig calls it does not need.
function(vorn_program_module target file)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE Qt6::Core ${A_LIBS})
  # The C library named as a need even when the module calls it only
  # through Qt: a shared object that does not is taken for a broken one.
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/vornstudio/modules)
  install(TARGETS ${target} LIBRARY DESTINATION lib/vornstudio/modules)
endfunction()

# vorn_test(<name> SOURCES ... LIBS ...): a GoogleTest program run by ctest.
# Widget tests run on the offscreen platform, so CI needs no display.
function(vorn_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # Tests declare no Qt objects of their own: no moc step to run and compile.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock vorn_testsupport)
  vorn_line_tables_only(${name})
  vorn_unoptimised_test_code(${name})
  if(VORN_PCH)
    # The tests' header includes gtestqt.h; a test of widgets links a *_ui
    # library (or Qt Widgets itself).
    if(VORN_GUI AND "${A_LIBS}" MATCHES "_ui|Widgets")
      vorn_use_pch(${name} test_widgets)
    else()
      vorn_use_pch(${name} test)
    endif()
  else()
    target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/gtestqt.h)
  endif()
  target_compile_definitions(${name} PRIVATE
    VORN_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORN_DATA_DIR=${CMAKE_SOURCE_DIR}/data"
    TIMEOUT 300)
endfunction()

# vorn_fuzz_target(<name> LIBS ...): fuzz/<name>/fuzz.cpp is a libFuzzer
# entry point. With VORN_FUZZ it is built with -fsanitize=fuzzer; always it is
# also built with a small driver that replays fuzz/<name>/corpus as a test,
# so the target keeps compiling and its corpus keeps passing.
function(vorn_fuzz_target name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  foreach(lib IN LISTS A_LIBS)
    if(NOT TARGET ${lib})
      return() # its subsystem is left out of this build
    endif()
  endforeach()
  set(dir ${CMAKE_SOURCE_DIR}/fuzz/${name})
  # The replaying main() is compiled once for all the targets.
  if(NOT TARGET vorn_fuzz_replay_main)
    add_library(vorn_fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    vorn_line_tables_only(vorn_fuzz_replay_main)
  endif()
  add_executable(replay_${name} ${dir}/fuzz.cpp $<TARGET_OBJECTS:vorn_fuzz_replay_main>)
  set_target_properties(replay_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz AUTOMOC OFF)
  target_link_libraries(replay_${name} PRIVATE ${A_LIBS})
  vorn_use_pch(replay_${name} engine)
  add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${dir}/corpus)
  set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(VORN_FUZZ)
    add_executable(fuzz_${name} ${dir}/fuzz.cpp)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
    set_property(GLOBAL APPEND PROPERTY VORN_FUZZ_TARGETS fuzz_${name})
  endif()
endfunction()

# vorn_bench(<name> SOURCES ... LIBS ...): built by every build, never run by ctest.
function(vorn_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  vorn_line_tables_only(${name})
endfunction()

# vorn_tool_library(<library>): a library whose tool the main window hosts
# (listed once in src/workspace/ui/tools.cpp); the window links every such
# library without naming it.
function(vorn_tool_library lib)
  set_property(GLOBAL APPEND PROPERTY VORN_TOOL_LIBRARIES ${lib})
endfunction()
