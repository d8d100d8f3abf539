# The Qt program: dialogs and comparison window in one library that the
# program and the GUI tests share, and the executable build/app/orvdiff.
add_library(orvdiff_gui STATIC
  AboutDlg.cpp
  AboutDlg.h
  DIdudeviRer.cpp
  DIdudeviRer.h
  DudadivDlg.cpp
  DudadivDlg.h
  GuiResources.cpp
  GuiResources.h
)
target_link_libraries(orvdiff_gui PUBLIC orvdiff_core Qt6::Widgets)
set_target_properties(orvdiff_gui PROPERTIES
  AUTOMOC ON
  AUTOUIC ON
  AUTORCC ON
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/res
)

add_executable(orvdiff main.cpp)
target_link_libraries(orvdiff PRIVATE orvdiff_gui)
install(TARGETS orvdiff)
