# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE; CPACK_LEMVARO_SOURCE_DIR names
# the sources): every time the package holds comes from SOURCE_DATE_EPOCH, the time of the
# commit being packed where the caller gives none, so one commit packed twice gives the
# same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_LEMVARO_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
        # No repository (the sources unpacked from an archive): the release notes' time.
        file(TIMESTAMP "${CPACK_LEMVARO_SOURCE_DIR}/docs/NEWS.md" epoch "%s" UTC)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# The staged files and folders carry that time too (CPACK_PRE_BUILD_SCRIPTS runs
# cmake/StageTimes.cmake), and the packers read it.
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_LEMVARO_SOURCE_DIR}/cmake/StageTimes.cmake")
