#include "app/AppEntry.h"

#include "app/AppContext.h"
#include "app/DisplayCheck.h"
#include "app/QuitSignals.h"
#include "common/Log.h"
#include "common/UserFolders.h"
#include "toolkit/FontConfigWarmUp.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace qv7 {
namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

}  // namespace

bool CommandLineAsksHidden(int argc, char** argv) {
    // A plain substring of the whole command line, as the switch has always been read: it also
    // holds inside a longer word.
    QStringList arguments = Arguments(argc, argv);
    if (!arguments.isEmpty()) {
        arguments.removeFirst();
    }
    return arguments.join(QLatin1Char(' ')).contains(QStringLiteral("-hide"), Qt::CaseSensitive);
}

int AppEntry(CAppContext& context, int argc, char** argv) {
    // Taken before Qt removes the options it knows from argv.
    const ModuleInstance module{ExecutablePath(), Arguments(argc, argv)};
    bool hidden = CommandLineAsksHidden(argc, argv);

    if (const QString problem = DisplayProblem(ProbeDisplay()); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
        return 1;
    }
    // While Qt sets itself up (its first font waits for it).
    StartFontConfigWarmUp();
    QApplication application(argc, argv);
    // Closing a window must not end the loop by itself: the main window decides.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!context.mutexName.isEmpty()) {
        auto instance = std::make_unique<CSingleInstance>(context.mutexName);
        switch (instance->Acquire()) {
            case CSingleInstance::Result::kFirst:
                context.instanceMutex = std::move(instance);
                QObject::connect(context.instanceMutex.get(), &CSingleInstance::ShowRequested,
                                 [&context] { context.ShowMainWindow(); });
                break;
            case CSingleInstance::Result::kRunning:
                if (!instance->AskRunningInstanceToShow()) {
                    VQ_LOG("another instance holds the lock but did not answer");
                }
                return 0;
            case CSingleInstance::Result::kFailed:
                // Refusing to start because the lock cannot be made would leave the user with
                // no program at all; one instance too many is the lesser harm.
                VQ_LOG("starting without the single-instance check");
                break;
        }
    }

    if (!context.dataFolder.isEmpty()) {
        InstallLogFile(
            QFile::encodeName(context.dataFolder + QLatin1Char('/') + QLatin1String(kLogFileName))
                .toStdString());
    }
    VQ_LOG("started, pid %lld, data folder \"%s\"%s",
           static_cast<long long>(QCoreApplication::applicationPid()),
           qUtf8Printable(context.dataFolder), hidden ? ", hidden" : "");

    CQuitSignals quitSignals;
    QObject::connect(&quitSignals, &CQuitSignals::Quit, [&context](int number) {
        VQ_LOG("signal %d: quitting", number);
        context.RequestQuit();
    });

    if (!context.Startup(&module)) {
        context.ReleaseInstanceMutex();
        context.Shutdown();
        UninstallLogFile();
        return -1;
    }
    do {
        context.restartFlag = 0;
        context.RunMainWindow(hidden);
        hidden = false;  // only the first run can be hidden
    } while (context.restartFlag != 0 && !context.QuitRequested());

    context.ReleaseInstanceMutex();
    context.Shutdown();
    VQ_LOG("ended");
    UninstallLogFile();
    return 0;
}

}  // namespace qv7
