# Every folder of ours is a library that sees only the folders it may use. Its include path is
# a tree of links to those folders alone (<build>/include/<target>/), so a header of a folder
# it may not use is not found and the build fails:
#
#   platform/    nothing of ours; inside it each room sees only the rooms below it
#                (platform/CMakeLists.txt lists them)
#   files/       platform/text/, platform/io/
#   recovery/, about/, shell/    files/, platform/ (about/ and shell/: platform/ alone)
#   note/        shell/, about/, recovery/, files/, platform/
#   menu/, properties/    note/ and below
#   app/, runonce/                        all of them
#
# stikora_library(<target> SOURCES <file>... SEES <folder>... [LINKS <target>...])
function(stikora_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;SEES;LINKS")
  add_library(${target} STATIC ${arg_SOURCES})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  stikora_sees(${target} ${arg_SEES})
endfunction()

# The include tree of `target`: one link per folder it may use (e.g. "note", "platform/text").
function(stikora_sees target)
  set(tree ${CMAKE_BINARY_DIR}/include/${target})
  # Links left from an earlier configuration go first (only the links: never what they name).
  file(GLOB old LIST_DIRECTORIES true ${tree}/* ${tree}/*/*)
  foreach(entry IN LISTS old)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${target} sees ${folder}, which is not a folder of the project")
    endif()
    get_filename_component(parent ${tree}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${tree})
endfunction()

# Everything below app/: what the program, its companion and the tests are built from.
set(STIKORA_ALL_FOLDERS platform files recovery note menu properties shell about app)
