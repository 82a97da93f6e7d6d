/*
 * Ties layout tags to the C++ classes that implement them, each with the tag of its base.
 * RegisterControlClasses passes every pair to the Register template, which turns the factory's
 * answer into 1 or 0, so that the sum is the number of tags newly taken.
 */
#include "controls/ControlClasses.h"

#include "common/Log.h"
#include "controls/CQv2Button.h"
#include "controls/VqCheckButton.h"
#include "controls/VqComboBox.h"
#include "controls/VqProgress.h"
#include "controls/VqRadioButton.h"
#include "controls/VqSlider.h"
#include "controls/VqVuGroup.h"
#include "controls/VqVumeter.h"

namespace qv7 {

namespace {

// A refused tag is only logged and adds nothing, so the registrations after it still run.
template <class Control>
int Register(SObjectFactory& factory, const char* tag, const char* baseTag) {
    if (factory.Register<Control>(QString::fromLatin1(tag), QString::fromLatin1(baseTag))) {
        return 1;
    }
    VQ_LOG("the tag \"%s\" is registered already; it keeps its class", tag);
    return 0;
}

}  // namespace

int RegisterControlClasses(SObjectFactory& factory) {
    // One statement each: the order of registration is the order of the list.
    int registered = Register<VqProgress>(factory, "vqprogress", "progress");
    // Its base is the tag registered just above. With all eight tags free the result is 8; with
    // one taken before, 7.
    registered += Register<VqVumeter>(factory, "vqvumeter", "vqprogress");
    registered += Register<VqVuGroup>(factory, "vqvugroup", "window");
    registered += Register<VqSlider>(factory, "vqslider", "sliderbar");
    registered += Register<VqComboBox>(factory, "vqcombobox", "combobox");
    registered += Register<VqCheckButton>(factory, "vqcheckbtn", "check");
    registered += Register<VqRadioButton>(factory, "vqradiobtn", "radio");
    registered += Register<CQv2Button>(factory, "qv2button", "imgbtn");
    return registered;
}

}  // namespace qv7
