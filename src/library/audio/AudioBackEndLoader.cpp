#include "common/Log.h"
#include "common/UserFolders.h"
#include "library/audio/AudioBackEnd.h"
#include "loading/DynamicLibrary.h"

#include <QFile>

namespace qv7 {
namespace {

// Where the module is, from the program's own folder: the same in the build tree and installed.
QString ModulePath() {
    return ExecutableFolder() + QLatin1Char('/') + QStringLiteral(QV7_AUDIO_MODULE);
}

IAudioBackEnd* Load() {
    const QString path = ModulePath();
    CDynamicLibrary module(QFile::encodeName(path).constData());
    using Entry = IAudioBackEnd* (*)();
    const auto entry = module.Function<Entry>("qv7_audio_back_end");
    if (!entry) {
        VQ_LOG("no sound: the audio module cannot be used (%s)", module.Error().c_str());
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
