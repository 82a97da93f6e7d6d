/*
 * Carries levels from an attached source to the child meters through one buffer, m_levels, which
 * CollectMeters sizes together with m_meters so that an index means the same meter in both.
 * SetLevelSource registers the group with its host window, whose frames then drive Tick. There the
 * clock decides whether to copy, zero or wait.
 */
#include "controls/VqVuGroup.h"

#include <algorithm>

#include "common/Log.h"
#include "controls/IVuLevelSource.h"
#include "controls/VqVumeter.h"

VqVuGroup::VqVuGroup(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("vqvugroup"));
}

VqVuGroup::~VqVuGroup() {
    StopTicks();
    ZeroMeters();
}

void VqVuGroup::InitFromXml(const qv7::SBuildContext& ctx, const pugi::xml_node& el) {
    SWindow::InitFromXml(ctx, el);
    CollectMeters();
}

void VqVuGroup::CollectMeters() {
    m_meters.clear();
    for (qv7::SWindow* child : GetChildWindows()) {
        auto* meter = qobject_cast<VqVumeter*>(child);
        if (meter && child->IsClass(QStringLiteral("vqvumeter"))) {
            m_meters.append(meter);
        }
    }
    m_levels.assign(m_meters.size(), 0);
}

bool VqVuGroup::SetLevelSource(IVuLevelSource* source) {
    m_pLevelSource = source;
    if (!source) {
        StopTicks();
        ZeroMeters();
        return true;
    }
    // Swapping one source for another keeps the registration already held, so the group is not
    // registered twice.
    if (m_tickHost) {
        return true;
    }
    qv7::SHostWnd* host = GetHostWnd();
    if (!host) {
        VQ_LOG("the level meter group \"%s\" is in no host window: its meters are not updated",
               qPrintable(GetName()));
        return false;
    }
    host->RegisterTimelineHandler(this);
    m_tickHost = host;
    return true;
}

void VqVuGroup::StopTicks() {
    if (m_tickHost) {
        m_tickHost->UnregisterTimelineHandler(this);
    }
    m_tickHost = nullptr;
}

void VqVuGroup::Tick(int elapsedMs) {
    if (!m_clock.Advance(elapsedMs)) {
        return;
    }
    // A null source counts as inactive, so the CopyLevels branch can use the pointer unchecked.
    const bool active = m_pLevelSource && m_pLevelSource->IsActive() != 0;
    switch (m_clock.Poll(active, !m_meters.isEmpty())) {
        case qv7::VuPollClock::Action::CopyLevels: {
            const int filled = m_pLevelSource->GetLevels(m_levels);
            // With 4 meters, a returned 6 becomes 4 and -1 becomes 0. Meters past the count keep
            // their previous value.
            const int count = std::clamp(filled, 0, static_cast<int>(m_levels.size()));
            for (int i = 0; i < count; ++i) {
                // Null once the meter has been destroyed after the last collection.
                if (m_meters[i]) {
                    m_meters[i]->SetValue(m_levels[static_cast<size_t>(i)]);
                }
            }
            break;
        }
        case qv7::VuPollClock::Action::ZeroMeters:
            ZeroMeters();
            break;
        case qv7::VuPollClock::Action::Retry:
            break;
    }
}

void VqVuGroup::ZeroMeters() {
    for (const QPointer<VqVumeter>& meter : m_meters) {
        if (meter) {
            meter->SetValue(0);
        }
    }
}
