# fuzz_mcif: the importer (gemmi, header only) with the builder it extends.
add_executable(fuzz_mcif fuzz_mcif.cpp ${CMAKE_SOURCE_DIR}/tools/dbm_readers.cpp)
target_compile_definitions(fuzz_mcif PRIVATE DBM_IMPORT=1)
target_link_libraries(fuzz_mcif PRIVATE korv_readers LibArchive::LibArchive)
target_compile_options(fuzz_mcif PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_mcif PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_mcif PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
