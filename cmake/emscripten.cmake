# The web build with Debian's emscripten: its toolchain file, with Node told where Debian
# keeps the modules emcc's JavaScript tools load (acorn, for the optimizer that runs at
# link time). It is set here rather than in a preset's environment, so that a plain
# `cmake --build build/web` links as well as `cmake --build --preset web`.

# The programs the build and the tests run under Node; Node 18's fetch stays off.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# (A plain check of the folders: find_path here would look inside emscripten's sysroot.)
set(LEMVARO_NODE_MODULES "")
foreach(dir /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules)
    if(NOT LEMVARO_NODE_MODULES AND EXISTS ${dir}/acorn/package.json)
        set(LEMVARO_NODE_MODULES ${dir})
    endif()
endforeach()
if(NOT LEMVARO_NODE_MODULES)
    message(FATAL_ERROR "Node's acorn module was not found: install Debian's node-acorn")
endif()
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${LEMVARO_NODE_MODULES})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
