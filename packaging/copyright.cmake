# Makes the package's copyright file in Debian's machine-readable format: the program's own
# terms (copyright.in), then the terms of the font whose capitals are built into the
# program, taken from the font's licence file as it stands, so that a change of font is an
# edit of that one file.
#   cmake -DPROGRAM=packaging/copyright.in -DFONT_LICENSE=assets/fonts/LICENSE-DejaVu.txt
#         -DFONT_FILES=assets/fonts/LemvaroCapitals-Regular.ttf -DOUTPUT=copyright
#         -P copyright.cmake
# The font's licence file is in the same format, as the font's own upstream or Debian
# source writes it: a header paragraph (Upstream-Name, Source), a "Files: *" paragraph with
# the font's Copyright and License, maybe stand-alone License paragraphs, and maybe
# paragraphs for other files of that source (its packaging, say), which are not here.
# The "Files: *" paragraph becomes one for FONT_FILES, the places the font is kept in this
# source, and keeps the stand-alone License paragraphs it names.
foreach(var PROGRAM FONT_LICENSE FONT_FILES OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "copyright.cmake needs -D${var}=...")
    endif()
endforeach()

file(READ "${PROGRAM}" program)
file(READ "${FONT_LICENSE}" rest)
string(STRIP "${program}" program)
string(APPEND rest "\n\n")

# Paragraph by paragraph, without CMake lists (the texts hold semicolons).
set(header "")
set(font_files "")
set(licences "")
set(first TRUE)
while(rest MATCHES "[^\n]")
    string(REGEX REPLACE "^\n+" "" rest "${rest}")
    string(FIND "${rest}" "\n\n" end)
    string(SUBSTRING "${rest}" 0 ${end} paragraph)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    if(first)
        set(header "${paragraph}")
        set(first FALSE)
    elseif(paragraph MATCHES "^Files: \\*\n")
        set(font_files "${paragraph}")
    elseif(paragraph MATCHES "^License: ([^\n]+)")
        string(STRIP "${CMAKE_MATCH_1}" name)
        string(APPEND licences "\n${name}\n\n${paragraph}\n")
    endif()
endwhile()
if(NOT header MATCHES "^Format: " OR NOT font_files MATCHES "\nLicense: ([^\n]+)")
    message(FATAL_ERROR "${FONT_LICENSE}: expected Debian's machine-readable copyright "
        "format, with a \"Files: *\" paragraph that has a License field")
endif()
string(STRIP "${CMAKE_MATCH_1}" font_licence)

# Where the font comes from, from the header: a comment on the font's paragraph.
set(origin "")
if(header MATCHES "(^|\n)Upstream-Name: *([^\n]+)")
    set(origin "${CMAKE_MATCH_2}")
endif()
if(header MATCHES "(^|\n)Source: *([^\n]+)")
    string(APPEND origin " (${CMAKE_MATCH_2})")
endif()
string(REGEX REPLACE "^Files: \\*\n" "" font_files "${font_files}")
set(text "${program}\n\nFiles: ${FONT_FILES}\n")
if(origin)
    string(APPEND text "Comment: The letters on the tiles come from\n ${origin}.\n")
endif()
string(APPEND text "${font_files}\n")

# The stand-alone License paragraphs the font's terms name ("A or B" names two).
string(REGEX MATCHALL "[^ ()]+" names "${font_licence}")
foreach(name IN LISTS names)
    string(FIND "${licences}" "\n${name}\n\n" at)
    if(NOT at EQUAL -1)
        string(LENGTH "\n${name}\n\n" skip)
        math(EXPR at "${at} + ${skip}")
        string(SUBSTRING "${licences}" ${at} -1 paragraph)
        string(REGEX MATCH "^License: [^\n]*(\n[ \t][^\n]*)*" paragraph "${paragraph}")
        string(APPEND text "\n${paragraph}\n")
    endif()
endforeach()

file(WRITE "${OUTPUT}" "${text}")
