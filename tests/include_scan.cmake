# Refuses an include that climbs out of its folder in shipped code (engine, features, main,
# tools): cmake -DROOT=<source dir> -P include_scan.cmake
file(GLOB_RECURSE sources ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/features/*.cpp ${ROOT}/features/*.h
     ${ROOT}/main/*.cpp ${ROOT}/main/*.h ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h)
set(found "")
foreach(src ${sources})
  file(STRINGS ${src} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line ${climbing})
    list(APPEND found "${src}: ${line}")
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "includes that climb out of their folder:\n${found}")
endif()
message(STATUS "no include climbs out of its folder")
