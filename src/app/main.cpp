// The program qv7. The parts that other subsystems supply (the window toolkit, the sound card,
// the main window) are installed in the context here, before the entry runs.
#include "app/AppContext.h"
#include "app/AppEntry.h"

int main(int argc, char** argv) {
    qv7::CAppContext context;
    return qv7::AppEntry(context, argc, argv);
}
