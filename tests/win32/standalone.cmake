# lemvaro.exe stands alone: a Windows GUI program of at most 1 MiB that imports only DLLs
# every Windows has, with no DLL of its own beside it.
#   cmake -DEXE=lemvaro.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P standalone.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls ADVAPI32 COMCTL32 COMDLG32 GDI32 KERNEL32 MSVCRT OLE32 OLEAUT32 SHCORE SHELL32
    USER32 UXTHEME)

file(SIZE "${EXE}" size)
message(STATUS "${EXE}: ${size} bytes")
if(size GREATER 1048576)
    message(FATAL_ERROR "larger than 1 MiB")
endif()

get_filename_component(dir "${EXE}" DIRECTORY)
file(GLOB beside "${dir}/*.dll")
if(beside)
    message(FATAL_ERROR "DLLs beside the program: ${beside}")
endif()

execute_process(COMMAND ${OBJDUMP} -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p failed")
endif()
if(NOT dump MATCHES "Subsystem[ \t]+00000002")
    message(FATAL_ERROR "not a Windows GUI program")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in objdump's output")
endif()
foreach(line IN LISTS imports)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL].*" "\\1" name "${line}")
    string(TOUPPER "${name}" name)
    message(STATUS "imports ${name}.dll")
    if(NOT name IN_LIST system_dlls)
        message(FATAL_ERROR "imports ${name}.dll, which is not part of Windows")
    endif()
endforeach()
