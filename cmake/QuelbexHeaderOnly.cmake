# {fmt} (prints the result file's rare huge numbers) and fast_float (reads numbers correctly
# rounded, without a locale), used header-only from Debian's libfmt-dev and libfast-float-dev, so
# that every compiler, the Windows cross compiler included, builds the same code and links no
# host library. The cross build does not search /usr/include, and should not see all of it: each
# library gets a root of its own in the build tree holding only a link to its header folder.

# quelbex_header_only(TARGET FOLDER FILE): the interface library TARGET for <FOLDER/FILE>.
function(quelbex_header_only target folder file)
    find_path(QUELBEX_${target}_DIR "${folder}/${file}" PATHS /usr/include
        NO_CMAKE_FIND_ROOT_PATH)
    if(NOT QUELBEX_${target}_DIR)
        message(FATAL_ERROR "${folder}/${file} not found: install libfmt-dev and "
            "libfast-float-dev (./dev.sh does)")
    endif()
    set(root "${PROJECT_BINARY_DIR}/header-only/${folder}")
    set(link "${root}/${folder}")
    set(source "${QUELBEX_${target}_DIR}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    set(current "")
    if(IS_SYMLINK "${link}")
        file(READ_SYMLINK "${link}" current)
    endif()
    if(NOT current STREQUAL "${source}")
        file(REMOVE "${link}")
        file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE "${root}")
endfunction()

quelbex_header_only(quelbex_fmt fmt format-inl.h)
target_compile_definitions(quelbex_fmt INTERFACE FMT_HEADER_ONLY)
quelbex_header_only(quelbex_fast_float fast_float fast_float.h)
