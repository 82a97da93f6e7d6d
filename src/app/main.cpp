// The program qv7. The parts that other subsystems supply (the window toolkit, the sound card,
// the main window) are installed in the context here, before the entry runs.
#include "app/AppContext.h"
#include "app/AppEntry.h"
#include "app/CommandLine.h"
#include "app/DevicePart.h"
#include "app/EffectPanel.h"
#include "app/MainWindowPart.h"
#include "app/ToolkitPart.h"

#include <QStringList>

#include <memory>

int main(int argc, char** argv) {
    // Before the context: asking for help makes no folder, lock or window.
    if (qv7::AnswerInfoSwitch(argc, argv, stdout)) {
        return 0;
    }
    qv7::CAppContext context;

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    auto devices = std::make_unique<qv7::CDevicePart>(qv7::VirtualCardDirFromArguments(arguments));
    qv7::CDevicePart* deviceLink = devices.get();
    // The window's first frame comes first; the main window opens the card right after it.
    devices->SetConnectLater(true);
    context.toolkit = std::make_unique<qv7::CToolkitPart>();
    context.devices = std::move(devices);
    auto mainWindow = std::make_unique<qv7::CMainWindowPart>(deviceLink, qv7::CreateEffectPanel);
    mainWindow->EnableRemoteControl();
    context.mainWindowPart = std::move(mainWindow);
    return qv7::AppEntry(context, argc, argv);
}
