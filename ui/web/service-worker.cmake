# Writes the page's service worker, sw.js, from sw.js.in: the build's files with their
# SHA-256, and the build named by a digest of them all, so that any change of any file makes
# a new worker with a cache of its own.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES=a,b,... -P service-worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(entries "")
set(all "")
foreach(name ${FILES})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND entries "    ['${name}', '${digest}'],\n")
    string(APPEND all "${name} ${digest}\n")
    if(name STREQUAL "index.html") # the folder's own address serves the page too
        string(APPEND entries "    ['./', '${digest}'],\n")
    endif()
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 BUILD)
string(REGEX REPLACE ",\n$" "" FILES "${entries}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
