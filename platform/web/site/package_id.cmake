# Emscripten's file packager gives each build's data package a random id;
# the page's script carries it. The id becomes the hash of the package's
# contents, so that two builds of the same database give the same script.
#   cmake -DJS=korvelin.js -DDATA=korvelin.data -P package_id.cmake
file(READ ${JS} js)
file(SHA256 ${DATA} h)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" id "${h}")
string(REGEX REPLACE "\"package_uuid\":\"[-0-9a-f]+\"" "\"package_uuid\":\"${id}\"" fixed "${js}")
if(NOT fixed MATCHES "\"package_uuid\":\"${id}\"")
  message(FATAL_ERROR "${JS} holds no package id")
endif()
file(WRITE ${JS}.tmp "${fixed}")
file(RENAME ${JS}.tmp ${JS})
