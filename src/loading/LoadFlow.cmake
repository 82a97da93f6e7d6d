# The load into a hardware key: the flow (qv7_loadflow) and, on the toolkit, its dialog. Its own
# target, since it joins the device link, the settings and the effect lookup of playback.
qv7_library(qv7_loadflow
  SOURCES
    LoadFlow.cpp LoadFlow.h
    LoadFlowMessages.cpp LoadFlowMessages.h
  LINK qv7_loading qv7_hiddevice qv7_library qv7_playback qv7_common Qt6::Core)
