# SPDX-License-Identifier: GPL-3.0-or-later
# Every library offers its headers through a directory of its own in the build
# tree, holding only a link to its source folder. A target therefore finds the
# headers of exactly the libraries it links (PUBLIC ones passed on), and an
# include of a layer it may not use fails to compile instead of slipping in.
#
#   orvdiff_headers(TARGET FOLDER)   FOLDER relative to the source root, e.g. iolib
#                                    or tools/zhpdesc; includes stay "FOLDER/File.h"
function(orvdiff_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
