#include "app/AppContext.h"

#include "common/Log.h"
#include "common/UserFolders.h"
#include "loading/TempFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qv7 {
namespace {

CAppContext* g_context = nullptr;

}  // namespace

CAppContext::CAppContext() {
    if (g_context) {
        VQ_LOG("a second application context was made; the first stays the one reached");
    } else {
        g_context = this;
    }
    InitDataFolder();
}

CAppContext::~CAppContext() {
    Shutdown();
    ReleaseInstanceMutex();
    if (g_context == this) {
        g_context = nullptr;
    }
}

CAppContext* CAppContext::Instance() {
    return g_context;
}

void CAppContext::InitDataFolder() {
    moduleFolder = ExecutableFolder();

    dataFolder = DataFolderPath();
    if (dataFolder.isEmpty()) {
        return;
    }
    // A fresh account may not have ~/.local/share yet: make the parents too.
    if (!QFileInfo::exists(dataFolder) && !QDir().mkpath(dataFolder)) {
        VQ_LOG("cannot create the data folder %s", qUtf8Printable(dataFolder));
    }
}

bool CAppContext::Startup(const ModuleInstance* instance) {
    moduleInstance = instance;
    if (toolkit && !toolkit->InitToolkit(*this)) {
        VQ_LOG("the window toolkit could not be set up");
        return false;
    }
    settings.LoadSettings(dataFolder, moduleInstance);
    // Decodes of a killed run leave their temporary files; nobody else removes them.
    RemoveStaleTempFiles();
    if (devices && !devices->Start(*this)) {
        VQ_LOG("the sound-card objects could not be set up");
        return false;
    }
    return true;
}

int CAppContext::RunMainWindow(bool hidden) {
    int code = 0;
    if (!quitRequested_) {
        if (mainWindowPart) {
            code = mainWindowPart->Run(*this, hidden);
        } else {
            // No main window in this build: the event loop alone keeps the program up, answering
            // later starts and the quit signals.
            code = QCoreApplication::exec();
        }
    }
    mainWindow = nullptr;
    if (toolkit) {
        toolkit->ReleaseUiDefinition();
    }
    return code;
}

void CAppContext::Shutdown() {
    mainWindowPart.reset();
    toolkit.reset();
    // The player plays through Qt: it goes while the Qt application object still exists.
    settings.ReleasePlayer();
    devices.reset();
    deviceManager = nullptr;
    mainWindow = nullptr;
    moduleInstance = nullptr;
    restartFlag = 0;
}

void CAppContext::ReleaseInstanceMutex() {
    if (instanceMutex) {
        instanceMutex->Release();
        instanceMutex.reset();
    }
}

void CAppContext::ShowMainWindow() {
    VQ_LOG("a later start asked to show the main window");
    if (mainWindowPart) {
        mainWindowPart->ShowAndRaise();
    }
}

void CAppContext::RequestQuit() {
    quitRequested_ = true;
    restartFlag = 0;
    QCoreApplication::exit(0);
}

}  // namespace qv7
