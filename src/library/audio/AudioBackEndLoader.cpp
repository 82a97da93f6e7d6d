#include "common/Log.h"
#include "common/UserFolders.h"
#include "library/audio/AudioBackEnd.h"

#include <QFile>

#include <dlfcn.h>

namespace qv7 {
namespace {

// Where the module is, from the program's own folder: the same in the build tree and installed.
QString ModulePath() {
    const QString executable = ExecutablePath();
    const qsizetype slash = executable.lastIndexOf(QLatin1Char('/'));
    return executable.left(slash + 1) + QStringLiteral(QV7_AUDIO_MODULE);
}

IAudioBackEnd* Load() {
    const QString path = ModulePath();
    void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        VQ_LOG("no sound: the audio module cannot be loaded (%s)", ::dlerror());
        return nullptr;
    }
    using Entry = IAudioBackEnd* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, "qv7_audio_back_end"));
    if (!entry) {
        VQ_LOG("no sound: %s is not the audio module", qUtf8Printable(path));
        return nullptr;
    }
    return entry();
}

}  // namespace

IAudioBackEnd* AudioBackEnd() {
    static IAudioBackEnd* const backEnd = Load();
    return backEnd;
}

}  // namespace qv7
