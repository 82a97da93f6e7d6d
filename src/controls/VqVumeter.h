// One level bar (layout tag "vqvumeter", base "vqprogress"): a VqProgress under its own name, so
// that a VqVuGroup finds its meters. Its value is the level. UI thread only.
#pragma once

#include "controls/VqProgress.h"

class VqVumeter : public VqProgress {
    Q_OBJECT

public:
    explicit VqVumeter(QWidget* parent = nullptr);
};
