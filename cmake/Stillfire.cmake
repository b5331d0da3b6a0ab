# stillfire_sources(<out> <root> FOLDERS <folder>... [EXCLUDE <folder>...])
# Every .cpp file under the given folders of <root>, without those under the excluded ones.
function(stillfire_sources out root)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${root}/${folder}/")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# stillfire_library(<target> FOLDERS <folder>... [EXCLUDE <folder>...] [DEPS ...])
# A library made of every source file in the given folders under src/ (headers are included
# as "folder/File.h" from src/), without the excluded subfolders (libraries of their own).
# Files added later are picked up by the glob.
function(stillfire_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPS" ${ARGN})
    stillfire_sources(sources ${PROJECT_SOURCE_DIR}/src FOLDERS ${ARG_FOLDERS}
        EXCLUDE ${ARG_EXCLUDE})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# stillfire_tests(<name> FOLDERS <folder>... [EXCLUDE <folder>...] DEPS ...)
# One test executable made of every test source in the given folders under tests/.
function(stillfire_tests name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPS" ${ARGN})
    stillfire_sources(sources ${PROJECT_SOURCE_DIR}/tests FOLDERS ${ARG_FOLDERS}
        EXCLUDE ${ARG_EXCLUDE})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support)
    target_compile_definitions(${name} PRIVATE STILLFIRE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
        STILLFIRE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "STILLFIRE_DATA=${PROJECT_SOURCE_DIR}/data;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
