# What every Quelbex target shares: the warning set, and include roots that enforce the layering.

# No compiler may fuse a multiplication and an addition into one rounding on one platform and
# not on another: every target, ours and what we build from source, gets the same arithmetic.
add_compile_options($<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-ffp-contract=off>)

# Warnings travel with the targets rather than as global flags, so that nothing Quelbex does not
# own (a fetched or vendored dependency) inherits them.
add_library(quelbex_warnings INTERFACE)
target_compile_options(quelbex_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra>
    $<$<CXX_COMPILER_ID:MSVC>:/W4>)
# GCC and clang note that a 32-byte vector passed by value travels differently with and without
# AVX. The lane types (transform/elementary/vec.h) cross no boundary between code built both
# ways: the functions that take them are inline, and the AVX paths are chosen above them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(quelbex_warnings INTERFACE -Wno-psabi)
endif()
# GCC 12 at -O3 (the Windows release build) takes the inlined copy of a short literal into a
# std::string for overlapping memory (GCC bug 105329): the warning is false there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(quelbex_warnings INTERFACE -Wno-restrict)
endif()

# Sources spell includes from the project root ("transform/angle.h"). Putting the root itself on
# the include path would let any folder include any other, so each folder gets its own root in
# the build tree that holds only a link to that folder. A target sees the roots of what it links,
# so an include against the dependency direction fails to compile. Symbolic links in the build
# tree work wherever the build runs on a POSIX host, cross-compiling for Windows included.
function(quelbex_include_root target folder)
    set(root "${PROJECT_BINARY_DIR}/include-roots/${folder}")
    set(link "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    set(current "")
    if(IS_SYMLINK "${link}")
        file(READ_SYMLINK "${link}" current)
    endif()
    if(NOT current STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
        file(REMOVE "${link}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC RESULT failure)
        if(failure)
            message(FATAL_ERROR "Cannot link ${link} to the ${folder} folder: ${failure}")
        endif()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "$<BUILD_INTERFACE:${root}>")
    else()
        target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
    endif()
endfunction()

# Whether quelbex_warnings is among the libraries in PROPERTY of TARGET, directly or through one
# of the project's own interface libraries.
function(quelbex_links_warnings target property result)
    get_target_property(libraries ${target} ${property})
    set(found FALSE)
    foreach(library IN LISTS libraries)
        if(library STREQUAL "quelbex_warnings")
            set(found TRUE)
        elseif(TARGET ${library})
            get_target_property(type ${library} TYPE)
            get_target_property(imported ${library} IMPORTED)
            if(type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
                quelbex_links_warnings(${library} INTERFACE_LINK_LIBRARIES found)
            endif()
        endif()
        if(found)
            break()
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Stops the configuration when a target that compiles code does not link quelbex_warnings.
# Folders from outside the project (GoogleTest's sources in the Windows cross build) are not
# Quelbex's and keep their own flags.
function(quelbex_check_warnings_everywhere)
    set(directories ${PROJECT_SOURCE_DIR})
    set(missing "")
    while(directories)
        list(POP_FRONT directories directory)
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        foreach(subdirectory IN LISTS subdirectories)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" NORMALIZE inside)
            if(inside)
                list(APPEND directories ${subdirectory})
            endif()
        endforeach()
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|(STATIC|SHARED|MODULE|OBJECT)_LIBRARY)$")
                quelbex_links_warnings(${target} LINK_LIBRARIES found)
                if(NOT found)
                    list(APPEND missing ${target})
                endif()
            endif()
        endforeach()
    endwhile()
    if(missing)
        list(JOIN missing ", " names)
        message(FATAL_ERROR "These targets do not link quelbex_warnings: ${names}")
    endif()
endfunction()
