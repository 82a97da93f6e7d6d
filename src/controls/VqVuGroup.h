// A container of level meters (layout tag "vqvugroup", base "window").
//
// The group's meters are the "vqvumeter" controls among its direct children (not grandchildren),
// in child order, collected when it is built from its layout element. Once a level source is
// attached the group takes the animation ticks of its host window (every 10 ms): while the source
// is active it copies the source's levels into the meters every 100 ms (each clamped to its
// meter's range), while the source is idle it sets every meter to 0 and looks again every
// 2000 ms. Detaching the source, or destroying the group, sets the meters to 0 and gives the
// ticks back. UI thread only.
#pragma once

#include <QList>
#include <QPointer>

#include <vector>

#include "controls/VuPollClock.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Window.h"

class IVuLevelSource;
class VqVumeter;

class VqVuGroup : public qv7::SWindow, public qv7::ITimelineHandler {
    Q_OBJECT

public:
    explicit VqVuGroup(QWidget* parent = nullptr);
    ~VqVuGroup() override;

    void InitFromXml(const qv7::SBuildContext& ctx, const pugi::xml_node& el) override;

    // Collects the meters among the direct children again (after children were added in code).
    void CollectMeters();
    int MeterCount() const { return static_cast<int>(m_meters.size()); }

    // Attaches `source` (not owned; it must stay alive until it is detached or the group is gone)
    // and starts the ticks. False (logged) when the group is in no host window, which could tick
    // it; the source stays attached and Tick() still works. Null detaches, zeroes the meters and
    // stops the ticks.
    bool SetLevelSource(IVuLevelSource* source);
    IVuLevelSource* LevelSource() const { return m_pLevelSource; }
    bool IsTicking() const { return !m_tickHost.isNull(); }

    // One tick of the group's clock: `elapsedMs` have passed since the last one.
    void Tick(int elapsedMs = qv7::VuPollClock::kTickMs);
    void OnNextFrame() override { Tick(); }

private:
    void ZeroMeters();
    void StopTicks();

    qv7::VuPollClock m_clock;
    IVuLevelSource* m_pLevelSource = nullptr;
    QList<QPointer<VqVumeter>> m_meters;
    std::vector<int> m_levels;
    // The host whose ticks the group takes, remembered: the group may have left it by the time
    // it is destroyed.
    QPointer<qv7::SHostWnd> m_tickHost;
};
