// The program's UI resources (include as "UiResources.h"), compiled into the library
// qv7_ui_resources.
//
// Linking the library is all it takes: its resources register themselves before main() runs.
// Every file lies under kUiResourceRoot in one folder per resource type ("layout", "smenu",
// "uidef", "values", "translator", "img", "icon"), named after the resource.
#pragma once

namespace qv7::res {

inline constexpr char kUiResourceRoot[] = ":/qv7";

// True when the UI definition "UIDEF:XML_INIT" can be read, that is when the library's
// resources were linked and registered. Callable from any thread after start-up.
bool UiResourcesPresent();

}  // namespace qv7::res
