# The browser build's libraries, under the same target names as the desktop's, from the prefix
# that scripts/web-libs builds (VARN_WEB_LIBS). Archives are named by their paths: a bare
# -lSDL2_mixer would make Emscripten reach for its own ports, which it downloads.
if(NOT VARN_WEB_LIBS OR NOT EXISTS "${VARN_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "VARN_WEB_LIBS must name the prefix scripts/web-libs printed")
endif()
set(web_lib "${VARN_WEB_LIBS}/lib")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${VARN_WEB_LIBS}/include" "${VARN_WEB_LIBS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${web_lib}/libSDL2_mixer.a" "${web_lib}/libSDL2_ttf.a" "${web_lib}/libfreetype.a"
  "${web_lib}/libSDL2_image.a" "${web_lib}/libSDL2.a")

add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE "${VARN_WEB_LIBS}/include")
target_link_libraries(PkgConfig::SQLITE INTERFACE "${web_lib}/libsqlite3.a")

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE "${VARN_WEB_LIBS}/include")
target_link_libraries(box2d::box2d INTERFACE "${web_lib}/libbox2d.a")

# Emscripten's system root holds no Debian headers: the header-only libraries are reached through
# a folder of links to their Debian packages' include folders.
set(web_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(name glm nlohmann cereal)
  if(NOT EXISTS "/usr/include/${name}")
    message(FATAL_ERROR "/usr/include/${name} is missing: scripts/install-deps installs it")
  endif()
  file(CREATE_LINK "/usr/include/${name}" "${web_headers}/${name}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_headers}")

# The browser has no curl, OpenSSL or threads: their sources are replaced by src/platform/web.
add_library(PkgConfig::CURL INTERFACE IMPORTED)
add_library(OpenSSL::Crypto INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# The game reports bad content by exceptions, which are caught: Emscripten leaves catching out
# unless told (this Debian build carries the JavaScript-based kind).
add_compile_options(-fexceptions)

# Headers the browser's C++ library lacks under their standard names (src/platform/web/include).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/include")
# Clang 14 then warns that the experimental coroutine traits go away in LLVM 15: this build's
# library has no others.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Clang, unlike the desktop's g++, also warns of a struct declared ahead as a class, which only
# matters to another ABI than this one.
add_compile_options(-Wno-mismatched-tags)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/include/RangesAlgorithms.h")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/include/CharConvFloat.h")
