# lemvaro_embed(FILE NAME OUT): writes OUT, C++ source that defines
#   const unsigned char NAME[] = {...};
# holding the bytes of FILE, so the program carries the file without a resource system.
# Written when the build is configured, and again whenever FILE changes.
function(lemvaro_embed file name out)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    file(CONFIGURE OUTPUT "${out}" CONTENT
"// The bytes of ${file}, written by CMake. Do not edit.
const unsigned char ${name}[] = {
    ${bytes}
};
" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
endfunction()
