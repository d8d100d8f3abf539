# The comparison window: frame, tree, topic view, and the display of help-file text.
target_sources(orvdiff_gui PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/DiffTreeModel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DiffTreeModel.h
  ${CMAKE_CURRENT_SOURCE_DIR}/DudadivTreeView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DudadivTreeView.h
  ${CMAKE_CURRENT_SOURCE_DIR}/EmptyView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/EmptyView.h
  ${CMAKE_CURRENT_SOURCE_DIR}/HelpDiffFrame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HelpDiffFrame.h
  ${CMAKE_CURRENT_SOURCE_DIR}/HelpText.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HelpText.h
  ${CMAKE_CURRENT_SOURCE_DIR}/StateImageList.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/StateImageList.h
  ${CMAKE_CURRENT_SOURCE_DIR}/StateImages.h
  ${CMAKE_CURRENT_SOURCE_DIR}/TopicFormView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TopicFormView.h
)
