# Runs one whole-run case and compares it with its golden files.
#   PROG    the program to run
#   DIR     the case folder (the run's working directory)
#   CASE    the case name: CASE.net is the model, CASE.out the expected standard
#           output; CASE.err, CASE.status and CASE.in are optional (expected
#           standard error, expected exit status, standard input). Without
#           CASE.in the model is given as the only argument, or, with
#           NAME_ON_STDIN, typed at the program's file-name prompt.
#   NET     optional: a program that writes the model to its standard
#           output; the run then takes place in a scratch folder
#   UPDATE  ON rewrites the expected files from this run
cmake_minimum_required(VERSION 3.16)

set(base "${DIR}/${CASE}")
set(rundir "${DIR}")
if(NET)
    set(rundir "${CMAKE_CURRENT_BINARY_DIR}/${CASE}.run")
    file(MAKE_DIRECTORY "${rundir}")
    execute_process(COMMAND "${NET}" OUTPUT_FILE "${rundir}/${CASE}.net"
        RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "${NET} failed: ${made}")
    endif()
endif()
set(input "${base}.in")
if(NOT EXISTS "${input}" AND NAME_ON_STDIN)
    set(input "${CMAKE_CURRENT_BINARY_DIR}/${CASE}.name.in")
    file(WRITE "${input}" "${CASE}.net\n")
endif()
if(EXISTS "${input}")
    execute_process(COMMAND "${PROG}" WORKING_DIRECTORY "${rundir}"
        INPUT_FILE "${input}"
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
else()
    execute_process(COMMAND "${PROG}" "${CASE}.net" WORKING_DIRECTORY "${rundir}"
        INPUT_FILE /dev/null
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
endif()

# times and memory only: counts and verdicts stay exact
string(REGEX REPLACE "= [0-9.e+-]+ (seconds?|bytes)" "= <T> \\1" out "${out}")

set(expect_status 0)
if(EXISTS "${base}.status")
    file(READ "${base}.status" expect_status)
    string(STRIP "${expect_status}" expect_status)
endif()

if(UPDATE)
    file(WRITE "${base}.out" "${out}")
    if(err STREQUAL "")
        file(REMOVE "${base}.err")
    else()
        file(WRITE "${base}.err" "${err}")
    endif()
    if(status EQUAL 0)
        file(REMOVE "${base}.status")
    else()
        file(WRITE "${base}.status" "${status}\n")
    endif()
    return()
endif()

set(expect_err "")
if(EXISTS "${base}.err")
    file(READ "${base}.err" expect_err)
endif()
file(READ "${base}.out" expect_out)

set(failed FALSE)
foreach(stream out err)
    if(NOT "${${stream}}" STREQUAL "${expect_${stream}}")
        set(failed TRUE)
        file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${CASE}.actual.${stream}" "${${stream}}")
        execute_process(COMMAND diff -u "${base}.${stream}"
            "${CMAKE_CURRENT_BINARY_DIR}/${CASE}.actual.${stream}")
        if(NOT EXISTS "${base}.${stream}")
            message("unexpected ${stream}:\n${${stream}}")
        endif()
    endif()
endforeach()
if(NOT "${status}" STREQUAL "${expect_status}")
    set(failed TRUE)
    message("exit status ${status}, expected ${expect_status}")
endif()
if(failed)
    message(FATAL_ERROR "golden case ${CASE} differs")
endif()
