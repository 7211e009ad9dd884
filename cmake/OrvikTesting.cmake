# GoogleTest: Debian's package on the host; built from Debian's googletest
# sources (/usr/src/googletest) for the Windows target.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

# Folder with the independent tools' test archives; tests skip when absent.
get_filename_component(ORVIK_SHARED_DIR ${CMAKE_SOURCE_DIR}/../shared ABSOLUTE)

# Every tests/<folder>/*_test.cpp is one GoogleTest executable and one ctest
# entry (run under Wine through the cross-compiling emulator on win64).
# tests/support/*.cpp (the one home of shared test helpers) link into all of them.
function(orvik_tests)
  set(libs orvik_installer orvik_zipwrite orvik_ui orvik_zip orvik_decompress orvik_archive orvik_platform)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(orvik_testsupport STATIC ${support})
  # Included as "tests/support/...", never to be taken for product code.
  target_include_directories(orvik_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  # zlib's crc32 gives the tests' expected checksums.
  target_link_libraries(orvik_testsupport PUBLIC ${libs} GTest::gtest ZLIB::ZLIB)
  list(PREPEND libs orvik_testsupport)
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(folder ${folders})
    get_filename_component(group ${folder} NAME)
    file(GLOB tests CONFIGURE_DEPENDS ${folder}/*_test.cpp)
    foreach(source ${tests})
      get_filename_component(stem ${source} NAME_WE)
      set(name ${group}_${stem})
      add_executable(${name} ${source})
      target_link_libraries(${name} PRIVATE ${libs} GTest::gtest_main)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
      target_compile_definitions(${name} PRIVATE ORVIK_SHARED_DIR="${ORVIK_SHARED_DIR}")
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES TIMEOUT 900)
      if(CMAKE_CROSSCOMPILING)
        # Shown in ctest's label summary: these ran under Wine.
        set_tests_properties(${name} PROPERTIES LABELS wine)
        # These set the IDEs' values in the prefix's one per-user registry,
        # so two of them side by side would change each other's values.
        if(group STREQUAL "installer" OR group STREQUAL "e2e")
          set_tests_properties(${name} PROPERTIES RESOURCE_LOCK orvik_wine_user_registry)
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(dir ${folders})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
