# Run at the end of `cmake --install`: a desktop finds a new file type and
# the program that opens it only through the caches of its data directory,
# which Debian's triggers bring up to date for the package. An install into
# the user's own data directory ($XDG_DATA_HOME, else ~/.local/share) brings
# them up to date the same way; a staged one (DESTDIR, CPack) or one into
# another prefix is left alone, as its caches are its packager's or its
# administrator's.
#
# KORVELIN_DATADIR is the data directory relative to the prefix (share).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(user_data "$ENV{XDG_DATA_HOME}")
if(NOT IS_ABSOLUTE "${user_data}")
  if("$ENV{HOME}" STREQUAL "")
    return()
  endif()
  set(user_data "$ENV{HOME}/.local/share")
endif()
set(data "${CMAKE_INSTALL_PREFIX}/${KORVELIN_DATADIR}")
get_filename_component(data_real "${data}" REALPATH)
get_filename_component(user_real "${user_data}" REALPATH)
if(NOT data_real STREQUAL user_real)
  return()
endif()
foreach(step "update-mime-database;mime" "update-desktop-database;applications")
  list(GET step 0 tool)
  list(GET step 1 sub)
  find_program(korv_${tool} ${tool})
  if(NOT korv_${tool})
    message(STATUS "${tool} not found: ${data}/${sub} is not brought up to date (the desktop "
                   "may not yet open .mcif files with KORVELIN)")
    continue()
  endif()
  message(STATUS "Bringing ${data}/${sub} up to date (${tool})")
  execute_process(COMMAND ${korv_${tool}} "${data}/${sub}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(WARNING "${tool} ${data}/${sub} failed (${status})")
  endif()
endforeach()
