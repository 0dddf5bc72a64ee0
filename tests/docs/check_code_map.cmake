# Every file and name that docs/code.md cites in `code` must exist: a path or file pattern as a
# file of the tree, a name somewhere in the sources. Run as
#   cmake -DROOT=<source folder> -P check_code_map.cmake
# Placeholders of the recipes (Xxx, xxx) and command-line words (--option) are not names; files
# the build writes (quelbex-choices.json) are cited without backticks.
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()
file(READ "${ROOT}/docs/code.md" page)
string(REGEX MATCHALL "`[^`]+`" cited "${page}")
list(REMOVE_DUPLICATES cited)

set(folders app cli cmake fileconv library python tests transform window bench web)
set(sources "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}"
        "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.ui"
        "${ROOT}/${folder}/*.cmake" "${ROOT}/${folder}/CMakeLists.txt" "${ROOT}/${folder}/*.sh"
        "${ROOT}/${folder}/*.in" "${ROOT}/${folder}/*.js" "${ROOT}/${folder}/*.mjs"
        "${ROOT}/${folder}/*.json" "${ROOT}/${folder}/*.html" "${ROOT}/${folder}/*.css"
        "${ROOT}/${folder}/*.webmanifest" "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.py"
        "${ROOT}/${folder}/*.toml")
    list(FILTER found EXCLUDE REGEX "node_modules/")
    list(APPEND sources ${found})
endforeach()
# Every file of the tree, for the cited paths.
file(GLOB_RECURSE tree LIST_DIRECTORIES true RELATIVE "${ROOT}"
    "${ROOT}/app/*" "${ROOT}/cli/*" "${ROOT}/cmake/*" "${ROOT}/fileconv/*" "${ROOT}/tests/*"
    "${ROOT}/transform/*" "${ROOT}/window/*" "${ROOT}/bench/*" "${ROOT}/docs/*" "${ROOT}/web/*"
    "${ROOT}/library/*" "${ROOT}/python/*")
list(FILTER tree EXCLUDE REGEX "node_modules/")
set(corpus "")
foreach(source IN LISTS sources)
    file(READ "${ROOT}/${source}" text)
    string(APPEND corpus "${text}\n")
endforeach()

set(missing "")
foreach(quoted IN LISTS cited)
    string(REGEX REPLACE "^`(.*)`$" "\\1" token "${quoted}")
    if(token MATCHES "Xxx|xxx|^-|^\\.|^std::|^\\{|\\.\\.\\.")
        continue()
    endif()
    if(token MATCHES "[/*]" OR token MATCHES "\\.(h|cpp|ui|tsv|xml|1|md|sh|cmake|js|mjs|ts|json|css|html|webmanifest|py|toml)$")
        # A path or a pattern: its last part may stand for several files (name.*) and may sit
        # in any folder (readers/x.* inside fileconv/).
        string(REGEX REPLACE "/$" "" path "${token}")
        if(IS_DIRECTORY "${ROOT}/${path}")
            continue()
        endif()
        string(REPLACE "." "\\." pattern "${path}")
        string(REPLACE "*" "[^/]*" pattern "${pattern}")
        set(hit FALSE)
        foreach(file IN LISTS tree)
            if(file MATCHES "(^|/)${pattern}$")
                set(hit TRUE)
                break()
            endif()
        endforeach()
        if(NOT hit)
            list(APPEND missing "${token}")
        endif()
        continue()
    endif()
    # A name, perhaps with its arguments or qualifier: each identifier of it.
    string(REGEX REPLACE "\\(.*" "" token "${token}")
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_-]*" names "${token}")
    foreach(name IN LISTS names)
        string(FIND "${corpus}" "${name}" at)
        if(at EQUAL -1)
            list(APPEND missing "${name}")
        endif()
    endforeach()
endforeach()

if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "docs/code.md cites what the tree does not have:\n  ${text}")
endif()
message(STATUS "docs/code.md: every cited file and name exists")
