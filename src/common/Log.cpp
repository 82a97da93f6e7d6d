#include "common/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    long maxBytes = 0;
    long written = 0;
    LogCallback callback = nullptr;
    void* callbackContext = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

// The log file for appending, only when it is (or becomes) a regular file: a FIFO put at its path
// would hold the open, and so the program, forever; a device would take the lines.
std::FILE* OpenLogFile(const std::string& path, bool truncate) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return nullptr;  // no device is ever opened
    }
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                              (truncate ? O_TRUNC : 0),
                          0600);
    if (fd < 0) {
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        ::close(fd);
    }
    return file;
}

// Called with the mutex held.
void RotateIfNeeded(LogState& s, long adding) {
    if (!s.file || s.written + adding <= s.maxBytes) {
        return;
    }
    std::fclose(s.file);
    const std::string old = s.path + ".1";
    std::rename(s.path.c_str(), old.c_str());
    s.file = OpenLogFile(s.path, true);
    s.written = 0;
}

}  // namespace

std::string ShortFunctionName(const char* pretty) {
    std::string text = pretty ? pretty : "";
    // Cut the parameter list: the first '(' that is not part of "operator()".
    std::size_t paren = text.find('(');
    if (paren != std::string::npos && text.compare(paren, 3, "()(") == 0) {
        paren += 2;
    }
    if (paren != std::string::npos) {
        text.erase(paren);
    }
    // Drop the return type: everything up to the last space outside template brackets.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            start = i + 1;
        }
    }
    text.erase(0, start);
    // Namespaces of the program are not part of the "Class::Method" form.
    if (text.rfind("qv7::", 0) == 0) {
        text.erase(0, 5);
    }
    return text;
}

std::string ShortSourceName(const char* file) {
    std::string text = file ? file : "";
    const std::size_t slash = text.find_last_of('/');
    const std::size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        text.erase(dot);
    }
    return text;
}

void LogWriteV(const char* function, const char* file, int line, const char* format, va_list args) {
    char message[kLogBufferSize];
    std::vsnprintf(message, sizeof message, format, args);
    const std::string where = ShortFunctionName(function);
    const std::string source = ShortSourceName(file);
    char text[kLogBufferSize];
    // A line longer than the buffer is cut; that is the contract, not an accident.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
    std::snprintf(text, sizeof text, "%s %s %s:%d\n", message, where.c_str(), source.c_str(), line);
#pragma GCC diagnostic pop
    const long length = static_cast<long>(std::strlen(text));

    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::fputs(text, stderr);
    if (s.file) {
        RotateIfNeeded(s, length);
        if (s.file) {
            std::fputs(text, s.file);
            std::fflush(s.file);
            s.written += length;
        }
    }
    if (s.callback) {
        s.callback(text, s.callbackContext);
    }
}

void LogWrite(const char* function, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogWriteV(function, file, line, format, args);
    va_end(args);
}

bool InstallLogFile(const std::string& path, long maxBytes) {
    LogState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.file) {
            std::fclose(s.file);
        }
        s.path = path;
        s.maxBytes = maxBytes > 0 ? maxBytes : 1;
        s.file = OpenLogFile(path, false);
        if (s.file) {
            struct stat st {};
            s.written = ::fstat(fileno(s.file), &st) == 0 ? static_cast<long>(st.st_size) : 0;
            return true;
        }
    }
    VQ_LOG("cannot open the log file %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

void UninstallLogFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

void SetLogCallback(LogCallback callback, void* context) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.callback = callback;
    s.callbackContext = context;
}

}  // namespace qv7
