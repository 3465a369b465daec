# Fails when a folder includes headers of a layer it must not know:
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayering.cmake
# Each rule is "folder|forbidden include prefix".
set(rules
  "engine|game/"         # the engine knows nothing of the game
  "engine|app/"
  "game|app/"
  "engine/render|engine/physics/"  # drawing reads meshes through the resource layer
)
set(faults 0)
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${forbidden}")
    foreach(line ${lines})
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      message("error: ${shown}: ${folder} must not include ${forbidden}: ${line}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross a layer")
endif()
