# The browser build (emscripten): the engine and the game as on the desktop, the web front end
# of app/web/, and the libraries scripts/web built into ROLLCOURSE_WEB_DEPS. No tests,
# benchmarks or packages: those run natively.
set(ROLLCOURSE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL2, Bullet and SQLite built for the web")
set(deps "${ROLLCOURSE_WEB_DEPS}")
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT EXISTS "${deps}/lib/lib${lib}.a")
    message(FATAL_ERROR "${deps}/lib/lib${lib}.a is missing: scripts/web builds it")
  endif()
endforeach()

add_library(rollcourse_web_deps INTERFACE)
target_include_directories(rollcourse_web_deps SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/cmake/web-compat" "${deps}/include" "${deps}/include/SDL2"
  "${deps}/include/bullet" "${deps}/include/stb")
# Bullet's libraries in the order they need each other.
target_link_libraries(rollcourse_web_deps INTERFACE "${deps}/lib/libSDL2.a" "${deps}/lib/libBulletDynamics.a"
  "${deps}/lib/libBulletCollision.a" "${deps}/lib/libLinearMath.a" "${deps}/lib/libsqlite3.a")

add_library(rollcourse_warnings INTERFACE)
target_compile_options(rollcourse_warnings INTERFACE -Wall -Wextra -Werror -ffp-contract=off
  -Wno-deprecated-experimental-coroutine)  # cmake/web-compat/coroutine names them as the standard does

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(rollcourse_engine STATIC ${ENGINE_SOURCES})
target_include_directories(rollcourse_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(rollcourse_engine PUBLIC GLM_FORCE_XYZW_ONLY)
target_link_libraries(rollcourse_engine PUBLIC rollcourse_warnings rollcourse_web_deps)
set(ROLLCOURSE_PCH <string> <vector> <memory> <functional> <unordered_map> <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
target_precompile_headers(rollcourse_engine PRIVATE ${ROLLCOURSE_PCH})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(rollcourse_game STATIC ${GAME_SOURCES})
target_link_libraries(rollcourse_game PUBLIC rollcourse_engine)
target_precompile_headers(rollcourse_game REUSE_FROM rollcourse_engine)

# The parts of app/ a window needs; scenarios, the bot and the content check stay native.
set(APP_WEB_SOURCES app/CommandLine.cpp app/GameSetup.cpp app/StoreDump.cpp app/ErrorScreen.cpp
  app/DesktopInput.cpp app/DesktopLife.cpp app/BrowserSync.cpp)
file(GLOB WEB_FRONT_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
add_executable(rollcourse ${APP_WEB_SOURCES} ${WEB_FRONT_SOURCES})
target_link_libraries(rollcourse PRIVATE rollcourse_game)
target_precompile_headers(rollcourse REUSE_FROM rollcourse_engine)

# The page, the module, the wasm and the packed content side by side, ready to serve.
set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(rollcourse PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET rollcourse APPEND PROPERTY LINK_DEPENDS ${CONTENT_FILES} "${CMAKE_SOURCE_DIR}/app/web/page.js"
  "${CMAKE_SOURCE_DIR}/app/web/library-functions.json")
target_link_options(rollcourse PRIVATE
  -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # SDL's audio needs these; from a file, as the shell would read their $ signs.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  -lidbfs.js
  # Scenarios are scripted test runs: the page has no use for them.
  "--exclude-file" "${CMAKE_SOURCE_DIR}/content/scenarios"
  "--preload-file" "${CMAKE_SOURCE_DIR}/content@/content"
  "--pre-js" "${CMAKE_SOURCE_DIR}/app/web/page.js")
configure_file(app/web/index.html "${site}/index.html" COPYONLY)
