# The browser build (emscripten, the `web` preset): the libraries come from the prefix that
# tools/web_deps.sh builds from Debian's source packages, the header-only ones from the
# system's include folder through links (the whole of /usr/include would bring glibc's headers
# in), and web/compat fills the gaps of emscripten's standard library (libc++ 13).
set(STILLFIRE_WEB_DEPS "" CACHE PATH "The prefix of the browser build's libraries (tools/web_deps.sh)")
if(NOT STILLFIRE_WEB_DEPS OR NOT EXISTS ${STILLFIRE_WEB_DEPS}/done)
    message(FATAL_ERROR "STILLFIRE_WEB_DEPS must name the prefix tools/web_deps.sh prints")
endif()

set(headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${headers})
foreach(folder glm nlohmann stb CLI)
    if(NOT EXISTS ${headers}/${folder})
        file(CREATE_LINK /usr/include/${folder} ${headers}/${folder} SYMBOLIC)
    endif()
endforeach()
# The compatibility headers go before the standard library's own (they include them next).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
include_directories(SYSTEM ${headers})

function(stillfire_web_library name)
    cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libraries)
    foreach(lib IN LISTS ARG_LIBS)
        list(APPEND libraries ${STILLFIRE_WEB_DEPS}/lib/lib${lib}.a)
    endforeach()
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
        INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()
stillfire_web_library(PkgConfig::BULLET INCLUDE ${STILLFIRE_WEB_DEPS}/include/bullet
    LIBS BulletDynamics BulletCollision LinearMath)
stillfire_web_library(PkgConfig::SDL2 INCLUDE ${STILLFIRE_WEB_DEPS}/include/SDL2 LIBS SDL2)
stillfire_web_library(PkgConfig::SODIUM INCLUDE ${STILLFIRE_WEB_DEPS}/include LIBS sodium)
# WebGL 2 needs no loader: emscripten's GLES 3 headers and library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)

# Content loading reports bad files through exceptions: the browser's own (wasm) exceptions,
# in every object and at the link.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has the coroutines only in std::experimental (web/compat/coroutine), and says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
