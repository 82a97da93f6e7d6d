// libsndfile, opened on first use rather than linked: it brings seven codec libraries (FLAC,
// Vorbis, Opus, Ogg, mpg123, LAME), and most runs never read a file that needs it (built-in
// effects and MP3s are decoded by our own code and libmad). Its header still gives the types.
#pragma once

#include <sndfile.h>

#include <string>

namespace qv7 {

inline constexpr char kSndfileLibrary[] = "libsndfile.so.1";

// The sf_* functions CSndfileInput calls.
#define QV7_SNDFILE_FUNCTIONS(X) \
    X(close)                     \
    X(command)                   \
    X(open_fd)                   \
    X(readf_double)              \
    X(seek)                      \
    X(strerror)

struct SndfileFunctions {
#define QV7_SNDFILE_POINTER(name) decltype(&::sf_##name) name = nullptr;
    QV7_SNDFILE_FUNCTIONS(QV7_SNDFILE_POINTER)
#undef QV7_SNDFILE_POINTER
    bool ok = false;
    std::string error;  // when not ok: why, naming the library
};

// libsndfile opened from `soname` with every function above looked up; not ok, with the reason,
// when it cannot be opened or lacks one of them. Another name than kSndfileLibrary is for tests.
SndfileFunctions LoadSndfile(const char* soname);

// The process's libsndfile (kSndfileLibrary), loaded by the first call from any thread; a
// failure is logged once, and every later call gives the same table.
const SndfileFunctions& Sndfile();

}  // namespace qv7
