// The pieces of the process frame that other subsystems supply: the window toolkit's set-up, the
// sound-card objects and the main window. The program's main() installs them in the context
// before the entry runs; each may be missing, and the frame then skips that step, so the program
// starts and runs its event loop with whatever exists.
#pragma once

namespace qv7 {

class CAppContext;

// The window toolkit: its application object, notification centre, image decoder name and the
// provider of the UI definition.
class IToolkitPart {
public:
    // Deletes the notification centre, the toolkit application and the image decoder name, in
    // that order (the first three steps of Shutdown).
    virtual ~IToolkitPart() = default;
    // Sets up the toolkit, registers the program's control classes and installs the translator.
    // False stops the start-up (the entry then returns -1).
    virtual bool InitToolkit(CAppContext& context) = 0;
    // The end of a main-window run: releases the UI-definition provider if it is still held.
    virtual void ReleaseUiDefinition() = 0;
};

// The sound card: the protocol codec, the device builder with its manager and transport.
class IDevicePart {
public:
    // Disconnects a connected card (which stops the receive loop) and destroys the builder, the
    // manager and the transport.
    virtual ~IDevicePart() = default;
    // Creates and initialises the device builder (setting context.deviceManager) and connects the
    // first card of the supported-device table that is present, storing its vendor id, product id
    // and kind in the context. False only when the builder cannot be made or initialised; a
    // missing card, or one that does not connect, is no failure.
    virtual bool Start(CAppContext& context) = 0;
};

// The main window: one CMainDlg per run.
class IMainWindowPart {
public:
    virtual ~IMainWindowPart() = default;
    // Creates the main window from the layout of context.languageFlag, initialises it (it stores
    // itself in context.mainWindow), centres it, shows it (top-most for half a second) or keeps
    // it hidden, registers it for device notifications and runs the event loop until the window is
    // destroyed; then unregisters and destroys it. Returns the loop's exit code. It also returns
    // when the Qt application is asked to quit (QCoreApplication::exit), as on SIGTERM.
    virtual int Run(CAppContext& context, bool hidden) = 0;
    // A second start asked for the window: show the live main window normally and bring it to the
    // front (restored if minimised, shown if hidden in the tray). Nothing when no window is live.
    virtual void ShowAndRaise() = 0;
};

}  // namespace qv7
