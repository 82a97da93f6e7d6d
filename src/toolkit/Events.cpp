/*
 * Builds the toolkit's events and delivers them to subscribers. Each event type passes its fixed
 * id and name to SEvent, and SEventSet matches handlers against either. Fire first drops entries
 * whose guard has died, then calls the rest in order of subscription until one handles the event.
 * Tokens only count up and are not reused, so they identify an entry even when the vector has
 * changed.
 */
#include "toolkit/Events.h"

#include "toolkit/Window.h"

#include <algorithm>

namespace qv7 {

SEvent::SEvent(int id, const QString& name, QObject* sender)
    : m_id(id), m_name(name), m_sender(sender) {
    // Copied now, so that both can still be read after the sender is gone. A sender that is not an
    // SWindow leaves 0 and an empty name.
    if (auto* w = qobject_cast<SWindow*>(sender)) {
        m_idFrom = w->GetID();
        m_nameFrom = w->GetName();
    }
}

SEvent::~SEvent() = default;

SWindow* SEvent::SenderWindow() const {
    return qobject_cast<SWindow*>(m_sender.data());
}

EventCmd::EventCmd(SWindow* sender) : SEvent(kEvtCmd, QStringLiteral("on_command"), sender) {}

EventCtxMenu::EventCtxMenu(SWindow* sender, QPoint p)
    : SEvent(kEvtCtxMenu, QStringLiteral("on_context_menu"), sender), pt(p) {}

EventStateChanged::EventStateChanged(SWindow* sender, unsigned o, unsigned n)
    : SEvent(kEvtStateChanged, QStringLiteral("on_state_changed"), sender),
      oldState(o),
      newState(n) {}

EventSliderPos::EventSliderPos(SWindow* sender, int p)
    : SEvent(kEvtSliderPos, QStringLiteral("on_slider_pos"), sender), pos(p) {}

EventTabSelChanged::EventTabSelChanged(SWindow* sender, int o, int n)
    : SEvent(kEvtTabSelChanged, QStringLiteral("on_tab_sel_changed"), sender),
      oldSel(o),
      newSel(n) {}

EventTextChanged::EventTextChanged(SWindow* sender)
    : SEvent(kEvtTextChanged, QStringLiteral("on_text_changed"), sender) {}

EventSelChanged::EventSelChanged(SWindow* sender, int o, int n)
    : SEvent(kEvtSelChanged, QStringLiteral("on_sel_changed"), sender), oldSel(o), newSel(n) {}

int SEventSet::Add(int eventId, const QString& eventName, EventHandler handler, QObject* guard) {
    const int token = m_nextToken++;
    // The last field records whether a guard was given, because a null QPointer alone cannot tell
    // "no guard" from "guard destroyed".
    m_entries.push_back({token, eventId, eventName,
                         std::make_shared<EventHandler>(std::move(handler)), guard,
                         guard != nullptr});
    return token;
}

int SEventSet::Subscribe(int eventId, EventHandler handler, QObject* guard) {
    return Add(eventId, QString(), std::move(handler), guard);
}

int SEventSet::Subscribe(const QString& eventName, EventHandler handler, QObject* guard) {
    return Add(-1, eventName, std::move(handler), guard);
}

void SEventSet::Unsubscribe(int token) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [token](const Entry& e) { return e.token == token; }),
                    m_entries.end());
}

bool SEventSet::Fire(SEvent& evt) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return e.guarded && !e.guard; }),
                    m_entries.end());
    // Work on a snapshot of tokens: handlers may change the set while we run.
    std::vector<int> tokens;
    tokens.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        tokens.push_back(e.token);
    }
    for (const int token : tokens) {
        // Looked up again for each token, since a handler may have moved or removed entries. If
        // handler 1 of 1, 2, 3 unsubscribes 2 and adds 4, then 3 runs next and 4 waits for the
        // next event.
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [token](const Entry& e) { return e.token == token; });
        if (it == m_entries.end() || (it->guarded && !it->guard)) {
            continue;
        }
        const bool matches = it->eventId == 0 || it->eventId == evt.Id() ||
                             (it->eventId == -1 && it->eventName == evt.Name());
        if (!matches) {
            continue;
        }
        // This copy keeps the function alive while it runs, even if it unsubscribes itself and its
        // entry is erased.
        const std::shared_ptr<EventHandler> handler = it->handler;
        if ((*handler)(evt) || evt.handled) {
            evt.handled = true;
            return true;
        }
    }
    return false;
}

}  // namespace qv7
