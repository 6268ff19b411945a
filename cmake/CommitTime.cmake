# The time of the commit the sources are, in seconds since 1970: what SOURCE_DATE_EPOCH is
# where the caller gives none, so that one commit builds to the same bytes wherever it is
# built. From git where the sources are a checkout; from cmake/commit-time.txt where they
# were exported with `git archive`, which writes the commit's time into it.
#
#   include(cmake/CommitTime.cmake)
#   lemvaro_commit_time(<sources> <time variable> <reason variable>)
# sets the time, or leaves it empty and says in the reason why there is none. As a script,
#   cmake -DSOURCE=<sources> -P cmake/CommitTime.cmake
# prints the time, or prints nothing and tells why on the error stream.

function(lemvaro_commit_time source time_var reason_var)
    set(time "")
    set(reasons "")
    find_program(LEMVARO_GIT git)
    if(NOT LEMVARO_GIT)
        list(APPEND reasons "git is not installed")
    else()
        # Only read, never written: git's refusal of a checkout another user owns ("dubious
        # ownership", as under sudo) guards against running that checkout's hooks and
        # settings, and a build runs that checkout's own CMake code anyway.
        set(git ${LEMVARO_GIT} -c safe.directory=* -C ${source})
        execute_process(COMMAND ${git} rev-parse --show-toplevel
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(NOT failed)
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${source}" here)
        endif()
        if(failed)
            string(REGEX REPLACE "\n.*" "" error "${error}")
            list(APPEND reasons "git cannot read the sources' history (${error})")
        elseif(NOT top STREQUAL here)
            # Unpacked inside another repository: its commits are not these sources'.
            list(APPEND reasons "the sources lie inside another git checkout, ${top}")
        else()
            execute_process(COMMAND ${git} log -1 --format=%ct
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(failed OR NOT time MATCHES "^[0-9]+$")
                list(APPEND reasons "git log found no commit (${error})")
                set(time "")
            endif()
        endif()
    endif()
    if(time STREQUAL "")
        # `git archive` fills it in (export-subst in .gitattributes); a checkout holds the
        # placeholder.
        set(file ${source}/cmake/commit-time.txt)
        if(EXISTS ${file})
            file(STRINGS ${file} stamp LIMIT_COUNT 1)
        endif()
        if(stamp MATCHES "^[0-9]+$")
            set(time ${stamp})
        else()
            list(APPEND reasons
                "cmake/commit-time.txt holds no time (the sources were not exported with git archive)")
        endif()
    endif()
    if(NOT time STREQUAL "")
        set(reasons "")
    endif()
    list(JOIN reasons "; " reason)
    set(${time_var} "${time}" PARENT_SCOPE)
    set(${reason_var} "${reason}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED SOURCE)
        message(FATAL_ERROR "CommitTime.cmake needs -DSOURCE=<sources>")
    endif()
    lemvaro_commit_time(${SOURCE} time reason)
    if(time STREQUAL "")
        message(NOTICE "No commit time for the sources in ${SOURCE}: ${reason}")
    else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${time})
    endif()
endif()
