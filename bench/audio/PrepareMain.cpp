// Stand-alone "qv7ctl prepare" for the benchmark, so that it times the same program start and
// code path as the tool.
#include "CmdPrepare.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return RunPrepareCommand(arguments);
}
