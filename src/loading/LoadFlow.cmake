# The load into a hardware key: the flow (qv7_loadflow), on the device link, the settings and the
# effect lookup of playback, and its progress dialog on the toolkit (qv7_sendwindow).
qv7_library(qv7_loadflow
  SOURCES
    LoadFlow.cpp LoadFlow.h
    LoadFlowMessages.cpp LoadFlowMessages.h
  LINK qv7_loading qv7_hiddevice qv7_library qv7_playback qv7_common Qt6::Core)

qv7_library(qv7_sendwindow
  SOURCES SendWindow.cpp SendWindow.h
  LINK qv7_loadflow qv7_toolkit Qt6::Widgets)
