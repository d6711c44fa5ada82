# Game code reaches SDL, Box2D, SQLite, ENet and Boost's networking only through src/platform. Their headers sit in
# the compiler's default search path, so a PRIVATE link alone would not stop an include: the
# game's targets search first a folder of same-named headers that stop the build with a message.

set(KW_FORBIDDEN_DIR ${CMAKE_BINARY_DIR}/forbidden-includes)
set(kw_forbidden_headers)
foreach(probe IN ITEMS SDL2/SDL.h box2d/box2d.h sqlite3.h enet/enet.h)
  find_path(kw_root_${probe} ${probe})
  set(root ${kw_root_${probe}})
  if(NOT root)
    continue()
  endif()
  get_filename_component(subdir ${probe} DIRECTORY)
  if(subdir)
    file(GLOB headers RELATIVE ${root} ${root}/${subdir}/*.h)
  else()
    set(headers ${probe} sqlite3ext.h)
  endif()
  list(APPEND kw_forbidden_headers ${headers})
endforeach()
# Boost.Asio and Boost.Beast: their umbrella headers and those of their first folder.
find_path(kw_root_boost boost/asio.hpp)
if(kw_root_boost)
  file(GLOB boost_headers RELATIVE ${kw_root_boost} ${kw_root_boost}/boost/asio/*.hpp ${kw_root_boost}/boost/beast/*.hpp)
  list(APPEND kw_forbidden_headers boost/asio.hpp boost/beast.hpp ${boost_headers})
endif()

foreach(header IN LISTS kw_forbidden_headers)
  set(text "#error \"game code must not include <${header}>: only src/platform uses SDL, Box2D, SQLite, ENet and Boost.Asio/Beast\"\n")
  file(CONFIGURE OUTPUT ${KW_FORBIDDEN_DIR}/${header} CONTENT "${text}")
endforeach()

function(kw_forbid_engine_libraries target)
  target_include_directories(${target} BEFORE PRIVATE ${KW_FORBIDDEN_DIR})
endfunction()

# The rule's own check: a game file that includes SDL must fail to build, with the message.
add_library(kw_layering_probe OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/layering/IncludesSdl.cpp)
target_link_libraries(kw_layering_probe PRIVATE kw_platform)
kw_forbid_engine_libraries(kw_layering_probe)
