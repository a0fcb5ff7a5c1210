# Qt's private API, used where Qt has no public way: loading the desktop's platform theme late
# (platform/window/DesktopTheme.cpp), walking a document's pieces in order
# (platform/rtf/DocumentFragments.cpp) and telling the AT-SPI bridge what it does not find out
# by itself (platform/a11y/*_atspi.cpp). Private API may change in any Qt release, so those
# files are built only with the Qt they were written for; any other Qt builds the public-API
# fallbacks (DesktopTheme_public.cpp, AccessibilityBridge_none.cpp), which do less (README).
# -DSTIKORA_QT_PRIVATE_API=OFF builds the fallbacks with this Qt too.
set(STIKORA_QT_PRIVATE_API_FOR 6.4)
if(Qt6_VERSION VERSION_GREATER_EQUAL ${STIKORA_QT_PRIVATE_API_FOR}
   AND Qt6_VERSION VERSION_LESS 6.5)
  set(default ON)
else()
  set(default OFF)
  message(STATUS "Qt ${Qt6_VERSION}: the public-API fallbacks are built in place of the "
                 "files written for Qt ${STIKORA_QT_PRIVATE_API_FOR}'s private API")
endif()
option(STIKORA_QT_PRIVATE_API "Use Qt's private API where the note needs it" ${default})
