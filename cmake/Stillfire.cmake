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
# WINDOW runs the whole program on a virtual display; WINDOW_SUITES (gtest filter patterns)
# names the suites that need one, run apart on a virtual display while the rest run as usual.
# Without xvfb-run the window tests skip themselves. SHARDS <n> splits the tests that run
# without a window, and WINDOW_SHARDS <n> those on the virtual display, into n CTest cases each
# (gtest's sharding), so that a long program does not hold up a parallel run on its own.
# COST <seconds> is about how long each case runs: a parallel run in a fresh build folder starts
# the long ones first (later runs go by the times CTest measured).
function(stillfire_tests name)
    cmake_parse_arguments(ARG "WINDOW" "SHARDS;WINDOW_SHARDS;COST"
        "FOLDERS;EXCLUDE;DEPS;WINDOW_SUITES" ${ARGN})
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
    set(environment
        "STILLFIRE_DATA=${PROJECT_SOURCE_DIR}/data;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    find_program(XVFB_RUN xvfb-run)
    if(ARG_WINDOW AND XVFB_RUN)
        stillfire_add_test(${name} "${ARG_SHARDS}" "${ARG_COST}" "${environment}" WINDOW
            $<TARGET_FILE:${name}> --gtest_brief=1)
    elseif(ARG_WINDOW_SUITES AND XVFB_RUN)
        list(JOIN ARG_WINDOW_SUITES ":" suites)
        stillfire_add_test(${name} "${ARG_SHARDS}" "${ARG_COST}" "${environment}" PLAIN
            ${name} --gtest_brief=1 --gtest_filter=-${suites})
        stillfire_add_test(${name}_window "${ARG_WINDOW_SHARDS}" "${ARG_COST}" "${environment}"
            WINDOW $<TARGET_FILE:${name}> --gtest_brief=1 --gtest_filter=${suites})
    else()
        stillfire_add_test(${name} "${ARG_SHARDS}" "${ARG_COST}" "${environment}" PLAIN
            ${name} --gtest_brief=1)
    endif()
endfunction()

# stillfire_add_test(<name> <shards> <cost> <environment> PLAIN|WINDOW <command>...)
# The CTest case <name> running the command (WINDOW: on a virtual display), or with more than
# one shard the cases <name>_1 to <name>_<shards>, each running its share of the program's
# tests; <cost> (may be empty) is each case's COST.
function(stillfire_add_test name shards cost environment kind)
    if(NOT shards)
        set(shards 1)
    endif()
    foreach(number RANGE 1 ${shards})
        set(case ${name})
        set(case_environment "${environment}")
        if(shards GREATER 1)
            set(case ${name}_${number})
            math(EXPR index "${number} - 1")
            list(APPEND case_environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
        endif()
        set(command ${ARGN})
        if(kind STREQUAL WINDOW)
            # Each case looks for a free display from a number of its own, so that virtual
            # displays started at the same moment by parallel tests do not take the same one.
            # STILLFIRE_DISPLAY_BASE (110 by default) moves the whole range, so that suites of
            # two checkouts run at once on one machine search apart.
            get_property(display GLOBAL PROPERTY STILLFIRE_NEXT_DISPLAY)
            if(NOT display)
                set(display ${STILLFIRE_DISPLAY_BASE})
            endif()
            math(EXPR next "${display} + 10")
            set_property(GLOBAL PROPERTY STILLFIRE_NEXT_DISPLAY ${next})
            set(command ${XVFB_RUN} -a -n ${display} -s "-screen 0 1280x1024x24" ${command})
        endif()
        add_test(NAME ${case} COMMAND ${command})
        set_tests_properties(${case} PROPERTIES ENVIRONMENT "${case_environment}")
        if(cost)
            set_tests_properties(${case} PROPERTIES COST ${cost})
        endif()
    endforeach()
endfunction()

# stillfire_link_into_executables(<library> <directory>)
# Links <library> (an object library) into every executable defined in <directory> and the
# folders below it.
function(stillfire_link_into_executables library directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE ${library})
        endif()
    endforeach()
    get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        stillfire_link_into_executables(${library} ${folder})
    endforeach()
endfunction()
