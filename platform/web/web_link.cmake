# How the program is linked for the page (included from platform/ when the
# compiler is Emscripten). The options reach the program through
# korv_platform.
target_link_options(korv_platform INTERFACE
  # Waits unwind to the browser's event loop and come back (wait.cpp); the
  # modal loops nest deeply, so the saved stack gets room to spare.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 "-sASYNCIFY_IMPORTS=[web_wait_event]"
  # SQLite, libpng, zlib and the importer (dbm, run in process, with the
  # magnetic CIF reader) never wait: they call back into the program for
  # nothing that does. But their calls through pointers would have Asyncify
  # instrument them all: a fifth of the wasm, to download and to compile.
  "-sASYNCIFY_REMOVE=[\"sqlite3*\",\"png_*\",\"inflate*\",\"deflate*\",\"dbm_*\",\"mcif::*\",\"gemmi::*\",\"tao::*\"]"
  # wasm-opt inlines every function called once, whatever its size: main
  # became the whole program's set-up and main loop, 72 kB that the browser
  # compiles at its first call, before the first frame. Large ones stay
  # functions of their own, compiled when first called.
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=1000
  -Wl,--wrap=nanosleep
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  # exit() runs the exit handlers and ends the run, in the page and in node.
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,node
  -sFORCE_FILESYSTEM=1 -lnodefs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,ENV]"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/pre.js")
set_property(TARGET korv_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/pre.js)
