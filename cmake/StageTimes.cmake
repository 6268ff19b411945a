# Run by CPack once it has installed what it packs: every staged file and folder gets the
# time SOURCE_DATE_EPOCH names (set by cmake/SourceDateEpoch.cmake), not the time it was
# built, checked out or copied.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND staged "${CPACK_TEMPORARY_DIRECTORY}")
execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged} COMMAND_ERROR_IS_FATAL ANY)
