/*
 * Gives the bar the object class that VqVuGroup::CollectMeters looks for.
 */
#include "controls/VqVumeter.h"

VqVumeter::VqVumeter(QWidget* parent) : VqProgress(parent) {
    SetObjectClass(QStringLiteral("vqvumeter"));
}
