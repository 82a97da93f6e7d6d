// The connection of one qv7ctl run to the running program's board on the session bus
// (com.brivelo.qv7, see src/remote/com.brivelo.qv7.Board.xml). It never starts the program.
#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "Subcommand.h"

namespace qv7ctl {

class CBoardLink {
public:
    // False, with a line for the user in `reason`, where there is no session bus or the program
    // does not run.
    bool Connect(QString* reason);
    // A method of the board; false with the program's message in `reason` when it refused.
    bool Call(const char* method, const QVariantList& arguments, QDBusMessage* reply,
              QString* reason);
    bool Get(const char* property, QVariant* value, QString* reason);
    bool Set(const char* property, const QVariant& value, QString* reason);
};

// Connects, or prints why not and gives the exit status in `status`.
bool ConnectToBoard(const CommandContext& context, CBoardLink* link, int* status);

}  // namespace qv7ctl
