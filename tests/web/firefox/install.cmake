# Installs puppeteer-core for the Firefox page tests with npm ci, from the committed lock file,
# into FOLDER. Where npm cannot install it (its registry out of reach: offline, behind a
# proxy), the build goes on without it: WHY keeps the reason, which the Firefox page tests
# report as they skip (tests/web/browser.py), and the next build tries again.
#   cmake -DNPM=<npm or NOTFOUND> -DFOLDER=<folder> -DWHY=<file> -P install.cmake
# Without FOLDER it tells the reason, if there is one (after each ctest run).
if(NOT DEFINED FOLDER)
    if(EXISTS ${WHY})
        file(READ ${WHY} why)
        string(STRIP "${why}" why)
        message(NOTICE "The Firefox page tests (web.page.firefox) cannot run: ${why}")
    endif()
    return()
endif()
if(NOT NPM)
    set(error "npm is not installed")
else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
            ${NPM} ci --prefix ${FOLDER} --ignore-scripts --no-audit --no-fund
        RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        # npm's own words ("npm error", "npm ERR!" before npm 10), without its stack, the
        # error's fields or its log file's name.
        string(REGEX MATCHALL "npm (ERR!|error) [^\n]*" lines "${output}")
        list(TRANSFORM lines REPLACE "^npm (ERR!|error) " "")
        list(FILTER lines EXCLUDE REGEX "^( |$|code |syscall |errno |[{}]|A complete log)")
        list(JOIN lines "; " error)
        if(error STREQUAL "")
            set(error "npm ci failed (${failed})")
        endif()
    endif()
endif()
if(DEFINED error)
    file(WRITE ${WHY} "npm ci could not install puppeteer-core: ${error}\n")
    message(WARNING "The Firefox page tests will not run: npm ci could not install "
        "puppeteer-core: ${error}")
else()
    file(REMOVE ${WHY})
endif()
