// The running program as the start-up hands it to the parts that read its built-in resources
// (layouts, images, WAVE effects): what the executable's instance handle stands for elsewhere.
// The resources themselves are compiled into the executable (Qt resource system), so the record
// only says that the program is up and where it was started from.
#pragma once

#include <QString>
#include <QStringList>

namespace qv7 {

struct ModuleInstance {
    // Full path of the executable ("/usr/bin/qv7").
    QString executablePath;
    // The command line, program name first, as the process was given it.
    QStringList arguments;
};

}  // namespace qv7
