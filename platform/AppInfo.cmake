# The application's own values: platform/AppInfo.h written from AppInfo.h.in into
# `dir`/platform/ with the project's version (PROJECT_VERSION_MAJOR, _MINOR, _PATCH of the
# caller). Used by the program's build and by the Windows check (tests/win/).
set(STIKORA_APP_TITLE "Stikora32")
# The help beside the program: the help viewer's file on Windows; elsewhere the user's guide,
# one HTML page (help/using-stikora.html) that the desktop's browser shows.
if(WIN32)
  set(STIKORA_HELP_FILE "${STIKORA_APP_TITLE}.hlp")
else()
  set(STIKORA_HELP_FILE "${STIKORA_APP_TITLE}.html")
endif()
function(stikora_app_info dir)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AppInfo.h.in ${dir}/platform/AppInfo.h @ONLY)
endfunction()
