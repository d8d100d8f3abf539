# Dialogs 100, 102 and 103, the tree's state pictures and the program icon.
target_sources(orvdiff_gui PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/AboutDialog.ui
  ${CMAKE_CURRENT_SOURCE_DIR}/StartDialog.ui
  ${CMAKE_CURRENT_SOURCE_DIR}/TopicForm.ui
  ${CMAKE_CURRENT_SOURCE_DIR}/orvdiff.qrc
)
