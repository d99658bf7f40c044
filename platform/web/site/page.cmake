# Writes the page with the list of the database's files and their sizes,
# for its loader.
#   cmake -DIN=index.html -DOUT=site/index.html "-DFILES=a;b" -P page.cmake
set(names "")
foreach(f ${FILES})
  get_filename_component(name ${f} NAME)
  file(SIZE ${f} size)
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "['${name}', ${size}]")
endforeach()
file(READ ${IN} page)
string(REPLACE "/*@DATA@*/" "${names}" fixed "${page}")
if(fixed STREQUAL page)
  message(FATAL_ERROR "${IN} has no place for the list of the database's files")
endif()
file(WRITE ${OUT}.tmp "${fixed}")
file(RENAME ${OUT}.tmp ${OUT})
