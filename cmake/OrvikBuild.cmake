# Compiler settings shared by every target.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Werror)
endif()

if(ORVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Unicode Win32 API; Windows 7 as the oldest system.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # Statically linked: no libstdc++, libgcc or winpthread DLLs next to the program.
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(ORVIK_OS_FOLDERS win32)
else()
  set(ORVIK_OS_FOLDERS posix)
endif()

# orvik_layer(NAME FOLDERS f... [LIBS l...]): one static library from
# src/<f>/*.cpp plus src/<f>/<os>/*.cpp (and src/<f>/headless/*.cpp, which
# every target gets). Includes name the folder ("platform/Stream.h").
# A layer whose folders hold no source yet is left out.
function(orvik_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    set(base ${CMAKE_SOURCE_DIR}/src/${folder})
    file(GLOB found CONFIGURE_DEPENDS ${base}/*.cpp ${base}/headless/*.cpp)
    list(APPEND sources ${found})
    foreach(os ${ORVIK_OS_FOLDERS})
      file(GLOB found CONFIGURE_DEPENDS ${base}/${os}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Includes resolve through a folder that shows only this layer's own
  # folders; the layers below come with LIBS, so an include that points up
  # fails to compile.
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(folder ${ARG_FOLDERS})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${view})
  foreach(lib ${ARG_LIBS})
    if(TARGET ${lib})
      target_link_libraries(${name} PUBLIC ${lib})
    endif()
  endforeach()
  if(WIN32 AND name STREQUAL "orvik_platform")
    # Import libraries only: the DLLs themselves load from the system folder.
    target_link_libraries(${name} PUBLIC shlwapi shell32 ole32 uuid advapi32 user32 gdi32 comctl32 kernel32)
  endif()
endfunction()
