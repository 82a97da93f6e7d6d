/*
 * Fills a table of libsndfile function pointers at run time and keeps one such table for the whole
 * process.
 */
#include "loading/SndfileLibrary.h"

#include "common/Log.h"
#include "loading/DynamicLibrary.h"

namespace qv7 {

SndfileFunctions LoadSndfile(const char* soname) {
    SndfileFunctions f;
    CDynamicLibrary library(soname);
// For X(close) this becomes f.close = library.Function<decltype(f.close)>("sf_close"), so the
// table's members and the lookups come from one list.
#define QV7_SNDFILE_RESOLVE(name) f.name = library.Function<decltype(f.name)>("sf_" #name);
    QV7_SNDFILE_FUNCTIONS(QV7_SNDFILE_RESOLVE)
#undef QV7_SNDFILE_RESOLVE
    f.ok = library.Ok();
    f.error = library.Error();
    return f;
}

const SndfileFunctions& Sndfile() {
    static const SndfileFunctions functions = [] {
        SndfileFunctions f = LoadSndfile(kSndfileLibrary);
        if (!f.ok) {
            VQ_LOG("%s; WAV, FLAC, Ogg Vorbis and Opus files cannot be read", f.error.c_str());
        }
        return f;
    }();
    return functions;
}

}  // namespace qv7
