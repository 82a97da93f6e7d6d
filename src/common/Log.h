// Log lines of the program: "MESSAGE FUNCTION FILE:LINE".
//
// A line is formatted printf-style into a buffer of 10240 bytes (longer text is cut) and goes to
// standard error, and to the log file once the application has installed one with
// InstallLogFile(). Callable from any thread; lines of different threads never interleave.
#pragma once

#include <cstdarg>
#include <string>

namespace qv7 {

// Size of the formatting buffer, terminator included.
inline constexpr std::size_t kLogBufferSize = 10240;

// Formats one line and hands it to the sinks. `function` is the compiler's pretty function name,
// reduced to "Class::Method" (or "Function"); `file` is the source path relative to src/, shown
// without its extension.
void LogWrite(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LogWriteV(const char* function, const char* file, int line, const char* format,
               va_list args);

// "bool CDeviceManager::SendAndReceive(DeviceReport&, int)" -> "CDeviceManager::SendAndReceive".
std::string ShortFunctionName(const char* prettyFunction);
// "HidDevice/DeviceManager.cpp" -> "HidDevice/DeviceManager".
std::string ShortSourceName(const char* file);

// Starts writing every line to `path` as well. The file is kept below `maxBytes`: when a line
// would take it past that, it is renamed to PATH.1 (replacing an older one) and a new file is
// begun, so the log takes at most twice `maxBytes` on disk. Returns false, and logs why, when the
// file cannot be opened; standard error goes on either way.
bool InstallLogFile(const std::string& path, long maxBytes = 1024 * 1024);
// Stops writing to the log file (standard error goes on).
void UninstallLogFile();

// Lines also go to this callback while it is set (tests capture lines with it). Null removes it.
using LogCallback = void (*)(const char* line, void* context);
void SetLogCallback(LogCallback callback, void* context);

}  // namespace qv7

#define VQ_LOG(...) ::qv7::LogWrite(__PRETTY_FUNCTION__, __FILE__, __LINE__, __VA_ARGS__)
