# Builds one libFuzzer executable for each line of targets.list: a generated entry point
# calls the line's driver, so the list alone decides which reader each target drives.
file(GLOB QV_FUZZ_DRIVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(quorvane_fuzz_drivers STATIC ${QV_FUZZ_DRIVER_SOURCES})
target_link_libraries(quorvane_fuzz_drivers PUBLIC quorvane_core)
target_include_directories(quorvane_fuzz_drivers PUBLIC ${CMAKE_CURRENT_LIST_DIR})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/targets.list)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.list QV_FUZZ_LINES REGEX "^[a-z]")
set(QV_FUZZ_TARGET_NAMES "")
foreach(line ${QV_FUZZ_LINES})
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 driver)
  set(entry ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_${name}.cpp)
  # format:NAME drives the table row's decoder; a blank in the row's name is written as _.
  if(driver MATCHES "^format:(.*)$")
    string(REPLACE "_" " " row "${CMAKE_MATCH_1}")
    set(call "qv::fuzz::fuzzFormat(\"${row}\", data, size)")
  else()
    set(call "qv::fuzz::${driver}(data, size)")
  endif()
  file(CONFIGURE OUTPUT ${entry} CONTENT
"// Generated from fuzz/targets.list.
#include \"drivers.h\"
extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ${call};
}
")
  add_executable(fuzz_${name} ${entry})
  target_link_libraries(fuzz_${name} PRIVATE quorvane_fuzz_drivers)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  list(APPEND QV_FUZZ_TARGET_NAMES fuzz_${name})
endforeach()
add_custom_target(fuzz_targets DEPENDS ${QV_FUZZ_TARGET_NAMES})
