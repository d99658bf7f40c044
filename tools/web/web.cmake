# The web build's dependencies, included by the top CMakeLists.txt when the
# compiler is Emscripten. tools/web.sh passes both directories:
#   KORVELIN_WEB_DEPS    zlib, libpng, libarchive, SQLite and spglib built with emcc
#   KORVELIN_WEB_HEADERS gemmi's and PEGTL's headers (the importer's parsers)
#   KORVELIN_HOST_TOOLS  a native build holding fontgen, dbm and the databases
set(KORVELIN_WEB_DEPS "" CACHE PATH "zlib, libpng and libarchive built for the web")
set(KORVELIN_HOST_TOOLS "" CACHE PATH "native build with fontgen, dbm and the sample database")
foreach(f lib/libz.a lib/libpng16.a lib/libarchive.a lib/libsqlite3.a lib/libsymspg.a include/png.h
    include/sqlite3.h include/spglib.h)
  if(NOT EXISTS ${KORVELIN_WEB_DEPS}/${f})
    message(FATAL_ERROR "KORVELIN_WEB_DEPS has no ${f}: build the libraries with tools/web.sh")
  endif()
endforeach()
if(NOT EXISTS ${KORVELIN_HOST_TOOLS}/fontgen)
  message(FATAL_ERROR "KORVELIN_HOST_TOOLS has no fontgen: tools/web.sh builds it natively first")
endif()

add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${KORVELIN_WEB_DEPS}/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${KORVELIN_WEB_DEPS}/include)
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES IMPORTED_LOCATION ${KORVELIN_WEB_DEPS}/lib/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES ${KORVELIN_WEB_DEPS}/include INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(LibArchive::LibArchive STATIC IMPORTED)
set_target_properties(LibArchive::LibArchive PROPERTIES
  IMPORTED_LOCATION ${KORVELIN_WEB_DEPS}/lib/libarchive.a
  INTERFACE_INCLUDE_DIRECTORIES ${KORVELIN_WEB_DEPS}/include INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${KORVELIN_WEB_DEPS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${KORVELIN_WEB_DEPS}/include)

# The importer's Wyckoff positions (import/wyckoff.cpp).
set(SPGLIB_INCLUDE_DIR ${KORVELIN_WEB_DEPS}/include)
set(SPGLIB_LIBRARY ${KORVELIN_WEB_DEPS}/lib/libsymspg.a)

set(KORVELIN_WEB_HEADERS "" CACHE PATH "gemmi's and PEGTL's headers for the web")
if(NOT EXISTS ${KORVELIN_WEB_HEADERS}/gemmi/cif.hpp OR NOT EXISTS ${KORVELIN_WEB_HEADERS}/tao/pegtl.hpp)
  message(FATAL_ERROR "KORVELIN_WEB_HEADERS has no gemmi/cif.hpp and tao/pegtl.hpp: tools/web.sh copies them")
endif()
set(GEMMI_INCLUDE_DIR ${KORVELIN_WEB_HEADERS})
add_library(taocpp::pegtl INTERFACE IMPORTED)
set_target_properties(taocpp::pegtl PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KORVELIN_WEB_HEADERS})

add_executable(fontgen IMPORTED)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION ${KORVELIN_HOST_TOOLS}/fontgen)

set(KORVELIN_TESTS OFF CACHE BOOL "" FORCE)
