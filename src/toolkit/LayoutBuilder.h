// Builds controls from layout elements: the factory by tag, attributes in the order tag
// defaults, style class, element, the named-id table, then the element's text and children.
// Unknown tags and attributes are logged with file and line and left out. UI thread only.
#pragma once

#include "toolkit/UiDef.h"

namespace pugi {
class xml_node;
}

namespace qv7 {

class SWindow;
class SXmlDoc;

struct SBuildContext {
    const SXmlDoc* doc = nullptr;
    // Classes of the window's own <style> block, looked up before the UI definition's.
    const SClassTable* localClasses = nullptr;
};

namespace SLayoutBuilder {

// Creates the control for `el` as a child of `parent` (at `index`, -1 last). Null (logged) for
// an unknown tag.
SWindow* CreateControl(SWindow* parent, const SBuildContext& ctx, const pugi::xml_node& el,
                       int index = -1);
// Creates a control for every element child of `el`.
void CreateChildren(SWindow* parent, const SBuildContext& ctx, const pugi::xml_node& el);
// The attributes of `el` in the order they apply: defaults of its tag (or nearest base tag),
// its class, its own attributes; `class` attributes expanded in place.
SAttrList CollectAttributes(const QString& tag, const SBuildContext& ctx, const pugi::xml_node& el);
// Applies CollectAttributes to `w` and then the named-id table; logs what is not understood.
void ApplyAttributes(SWindow* w, const pugi::xml_node& el, const SBuildContext& ctx);

}  // namespace SLayoutBuilder
}  // namespace qv7
