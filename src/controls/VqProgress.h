// A progress bar without the percentage caption (layout tag "vqprogress", base "progress"); the
// base of the level meter. UI thread only.
#pragma once

#include "toolkit/Progress.h"

class VqProgress : public qv7::SProgress {
    Q_OBJECT

public:
    explicit VqProgress(QWidget* parent = nullptr);

protected:
    // The background and the filled part as the toolkit draws them; never a text, whatever
    // "showPercent" says.
    void DrawContent(QPainter& p) override;
};
