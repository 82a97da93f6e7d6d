// Registration of the program's control classes with the toolkit's factory, so that layouts
// can use them by tag.
#pragma once

#include "toolkit/ObjectFactory.h"

namespace qv7 {

// Registers, in this order, "vqprogress" (base "progress"), "vqvumeter" ("vqprogress"),
// "vqvugroup" ("window"), "vqslider" ("sliderbar"), "vqcombobox" ("combobox"), "vqcheckbtn"
// ("check"), "vqradiobtn" ("radio") and "qv2button" ("imgbtn"). A tag that is registered already
// keeps its class (logged). Returns the number of tags registered now.
int RegisterControlClasses(SObjectFactory& factory);

}  // namespace qv7
