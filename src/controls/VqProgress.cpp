#include "controls/VqProgress.h"

VqProgress::VqProgress(QWidget* parent) : SProgress(parent) {
    SetObjectClass(QStringLiteral("vqprogress"));
}

void VqProgress::DrawContent(QPainter& p) {
    // The attribute keeps its value for whoever reads it; only the drawing ignores it.
    const bool showPercent = m_showPercent;
    m_showPercent = false;
    SProgress::DrawContent(p);
    m_showPercent = showPercent;
}
