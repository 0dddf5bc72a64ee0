cmake_minimum_required(VERSION 3.25)
# cmake -DTOOL=nm|objdump -DPROGRAM=quelbex-convert -P elementary_imports.cmake
# Fails when the program takes an elementary function (sqrt aside, which is exactly rounded
# everywhere) from the C library, whose results differ between libraries and processors.
# PROGRAM may be a list; a static library (.a) is read for the symbols its code leaves undefined.
set(dump "")
foreach(file IN LISTS PROGRAM)
    if(TOOL MATCHES "objdump")
        # A Windows program: the names it imports from DLLs.
        execute_process(COMMAND ${TOOL} -p ${file} OUTPUT_VARIABLE out RESULT_VARIABLE failed)
    elseif(file MATCHES "[.]a$")
        execute_process(COMMAND ${TOOL} --undefined-only ${file}
                        OUTPUT_VARIABLE out RESULT_VARIABLE failed)
    else()
        execute_process(COMMAND ${TOOL} -D --undefined-only ${file}
                        OUTPUT_VARIABLE out RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "${TOOL} on ${file} failed")
    endif()
    if(out STREQUAL "")
        message(FATAL_ERROR "${TOOL} listed nothing that ${file} imports")
    endif()
    string(APPEND dump "${out}")
endforeach()
set(functions sin cos tan asin acos atan atan2 sinh cosh tanh asinh acosh atanh exp exp2 expm1
    log log2 log10 log1p pow hypot cbrt sincos)
string(REGEX MATCHALL "[A-Za-z0-9_]+" names "${dump}")
set(found "")
foreach(function IN LISTS functions)
    foreach(form ${function} ${function}f ${function}l __${function}_finite)
        if(form IN_LIST names)
            list(APPEND found ${form})
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found ", " list)
    message(FATAL_ERROR "${PROGRAM} imports the C library's ${list}")
endif()
message(STATUS "${PROGRAM} imports no elementary function of the C library")
