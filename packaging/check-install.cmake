# Installs the build tree BUILD under STAGE twice: as `cmake --install` does for a user
# (STAGE/user), and with the components the Debian package takes (STAGE/package). The
# program is in bin/ for the user and in games/ in the package; the rest is in both.
#   cmake -DBUILD=build/debug -DSTAGE=/tmp/stage -P packaging/check-install.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}/user"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(component Unspecified debian)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}/package"
        --component ${component} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(shared
    share/applications/org.lemvaro.Lemvaro.desktop
    share/metainfo/org.lemvaro.Lemvaro.metainfo.xml
    share/icons/hicolor/256x256/apps/org.lemvaro.Lemvaro.png
    share/man/man6/lemvaro.6.gz
    share/doc/lemvaro/copyright
    share/doc/lemvaro/changelog.gz)
set(failures "")
foreach(tree user package)
    set(wanted ${shared})
    if(tree STREQUAL "user")
        list(APPEND wanted bin/lemvaro)
        set(unwanted games)
    else()
        list(APPEND wanted games/lemvaro)
        set(unwanted bin)
    endif()
    foreach(path IN LISTS wanted)
        if(NOT EXISTS "${STAGE}/${tree}/${path}")
            string(APPEND failures "\n  ${tree}: no ${path}")
        endif()
    endforeach()
    if(EXISTS "${STAGE}/${tree}/${unwanted}")
        string(APPEND failures "\n  ${tree}: has ${unwanted}/")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "install layout is wrong:${failures}")
endif()
file(REMOVE_RECURSE "${STAGE}")
message(STATUS "user install: bin/lemvaro; package: games/lemvaro; documents in both")
