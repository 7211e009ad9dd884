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

# orvik_layer(NAME FOLDERS f... [LIBS l...] [WIN32_LIBS w...]): one static
# library from src/<f>/*.cpp plus src/<f>/<os>/*.cpp (and
# src/<f>/headless/*.cpp, which every target gets). Includes name the folder
# ("platform/Stream.h"). LIBS are layers (or imported libraries) defined
# before this one; WIN32_LIBS are Windows import libraries, linked in
# Windows builds only. A missing folder, a folder without sources or an
# unknown library stops the configuration: nothing is left out quietly.
function(orvik_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS;WIN32_LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_FOLDERS)
    message(FATAL_ERROR "orvik_layer(${name}): unknown arguments '${ARG_UNPARSED_ARGUMENTS}' or no FOLDERS")
  endif()
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    set(base ${CMAKE_SOURCE_DIR}/src/${folder})
    if(NOT IS_DIRECTORY ${base})
      message(FATAL_ERROR "orvik_layer(${name}): no folder src/${folder}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${base}/*.cpp ${base}/headless/*.cpp)
    foreach(os ${ORVIK_OS_FOLDERS})
      file(GLOB os_found CONFIGURE_DEPENDS ${base}/${os}/*.cpp)
      list(APPEND found ${os_found})
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "orvik_layer(${name}): src/${folder} holds no source")
    endif()
    list(APPEND sources ${found})
  endforeach()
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
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "orvik_layer(${name}): ${lib} is not a library defined before it")
    endif()
    target_link_libraries(${name} PUBLIC ${lib})
  endforeach()
  if(WIN32)
    target_link_libraries(${name} PUBLIC ${ARG_WIN32_LIBS})
  endif()
endfunction()
