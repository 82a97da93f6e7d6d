#include "app/EffectPanel.h"

#include "app/AppContext.h"
#include "loading/SendWindow.h"
#include "toolkit/HostWnd.h"

#include <QPointer>

namespace qv7 {

void CEffectPanel::InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) {
    const QPointer<SHostWnd> owner(mainWindow);
    handler_.SetLoadDialog([this, owner, &context](int key, const EffectRecord&) {
        // The panel has checked the card and found the effect of its last menu; the load
        // command checks both again as the dialog needs them, and shows what it refuses.
        LoadIntoKey(context.deviceManager, context.settings, handler_.MenuEffectId(), key,
                    owner ? owner->Widget() : nullptr);
    });
    handler_.InitPanel(mainWindow, context, hotkeys);
}

std::unique_ptr<IMainPanel> CreateEffectPanel(const QString& layoutName) {
    return std::make_unique<CEffectPanel>(layoutName);
}

}  // namespace qv7
