# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE; CPACK_LEMVARO_SOURCE_DIR names
# the sources): every time the package holds comes from SOURCE_DATE_EPOCH, the time of the
# commit being packed where the caller gives none (cmake/CommitTime.cmake), so one commit
# packed twice gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    include(${CPACK_LEMVARO_SOURCE_DIR}/cmake/CommitTime.cmake)
    lemvaro_commit_time(${CPACK_LEMVARO_SOURCE_DIR} epoch reason)
    if(epoch STREQUAL "")
        # Packed all the same, at the release notes' time, as configuring warned.
        message(WARNING "This package cannot be reproduced: no commit time: ${reason}.")
        file(TIMESTAMP "${CPACK_LEMVARO_SOURCE_DIR}/docs/NEWS.md" epoch "%s" UTC)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# The staged files and folders carry that time too (CPACK_PRE_BUILD_SCRIPTS runs
# cmake/StageTimes.cmake), and the packers read it.
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_LEMVARO_SOURCE_DIR}/cmake/StageTimes.cmake")
