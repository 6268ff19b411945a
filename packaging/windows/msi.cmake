# Builds the Windows Installer package from lemvaro.wxs with wixl (msitools), from what the
# zip holds: the "windows" component installed into a stage of its own.
#   cmake -DBUILD=<build folder> -DSOURCE=<sources> -DVERSION=1.2.0 -DWORK=<scratch folder>
#         -DOUTPUT=<file.msi> [-DWINGET=<folder> -DDOWNLOAD_URL=<url of the folder>]
#         [-DEXTRA_FILE=<name>] -P msi.cmake
# WINGET writes the package's winget manifest beside it; EXTRA_FILE adds a file of that name to
# the package (the tests' stand-in for an older release, which shipped a file this one does not).
#
# The same commit gives the same bytes: every time inside comes from SOURCE_DATE_EPOCH (the
# commit's time where it is not given), and every GUID is fixed or derived from the version
# and the contents, since wixl itself stamps the package with the current time and a random
# package code.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD SOURCE VERSION WORK OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "msi.cmake needs -D${var}=...")
    endif()
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR})
find_program(WIXL wixl REQUIRED)
find_program(WIXL_HEAT wixl-heat REQUIRED)
find_program(PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

set(CPACK_LEMVARO_SOURCE_DIR ${SOURCE})
include(${SOURCE}/cmake/SourceDateEpoch.cmake)
set(epoch $ENV{SOURCE_DATE_EPOCH})

# The stage: what the zip holds, at the commit's time.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component windows
    --prefix ${WORK}/stage OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED EXTRA_FILE)
    file(WRITE ${WORK}/stage/${EXTRA_FILE} "Lemvaro ${VERSION}\r\n")
endif()
file(COPY_FILE ${SOURCE}/assets/icon/lemvaro.ico ${WORK}/lemvaro.ico)
file(GLOB staged RELATIVE ${WORK} ${WORK}/stage/*)
list(SORT staged)
execute_process(COMMAND touch -h -d @${epoch} ${WORK}/stage ${WORK}/lemvaro.ico ${staged}
    WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)

# One component per file (wixl-heat derives their GUIDs from the file's place), in the
# program's folder.
list(JOIN staged "\n" listing)
file(WRITE ${WORK}/files.txt "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} -p stage/ --component-group Files
        --directory-ref INSTALLFOLDER --var var.Stage --win64
    INPUT_FILE ${WORK}/files.txt OUTPUT_VARIABLE files WORKING_DIRECTORY ${WORK}
    COMMAND_ERROR_IS_FATAL ANY)
# It wraps them in a folder named "." (the same folder) whose id comes from the whole path of
# the stage: the components go straight into the program's folder, wherever the build is.
string(REGEX REPLACE "<Directory Id=\"[^\"]*\" Name=\"\\.\">|</Directory>" "" files "${files}")
file(WRITE ${WORK}/files.wxs "${files}")

# What Add or remove programs shows as the size, in KiB.
set(bytes 0)
set(contents "${VERSION}")
foreach(file ${staged})
    file(SIZE ${WORK}/${file} size)
    math(EXPR bytes "${bytes} + ${size}")
    file(SHA256 ${WORK}/${file} hash)
    string(APPEND contents " ${file} ${hash}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")

# A new product code for each version (a major upgrade), a new package code for each package
# that differs in anything.
set(namespace 7E66E71C-6F07-4FFF-A588-49F69768E252)
string(UUID product_code NAMESPACE ${namespace} NAME "Lemvaro ${VERSION}" TYPE SHA1 UPPER)
file(SHA256 ${here}/lemvaro.wxs hash)
string(APPEND contents " lemvaro.wxs ${hash} ${epoch}")
string(UUID package_code NAMESPACE ${namespace} NAME "${contents}" TYPE SHA1 UPPER)

execute_process(COMMAND ${WIXL} --arch x64 -D Win64=yes -D Stage=stage -D Icon=lemvaro.ico
        -D Version=${VERSION} -D ProductCode=${product_code} -D SizeKiB=${kib}
        -o package.msi ${here}/lemvaro.wxs files.wxs
    WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PYTHON3} ${here}/msi_summary.py ${WORK}/package.msi
        "{${package_code}}" ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${WORK}/package.msi ${OUTPUT})

if(DEFINED WINGET)
    # The three files of a winget manifest, ready to submit once the package is published at
    # DOWNLOAD_URL.
    get_filename_component(INSTALLER_NAME ${OUTPUT} NAME)
    file(SHA256 ${OUTPUT} INSTALLER_SHA256)
    string(TOUPPER ${INSTALLER_SHA256} INSTALLER_SHA256)
    set(PRODUCT_CODE "{${product_code}}")
    file(READ ${here}/lemvaro.wxs wxs)
    string(REGEX MATCH "UpgradeCode=\"([^\"]+)\"" _ "${wxs}")
    set(UPGRADE_CODE "{${CMAKE_MATCH_1}}")
    set(PACKAGE_ID LemvaroTeam.Lemvaro)
    file(REMOVE_RECURSE ${WINGET})
    foreach(part "" .locale.en-US .installer)
        configure_file(${here}/winget${part}.yaml.in ${WINGET}/${PACKAGE_ID}${part}.yaml @ONLY)
    endforeach()
endif()
