// A shared library opened when it is first needed instead of linked (a system library such as
// libsndfile or libpulse, or a module of the program's own): a program that never needs it does
// not map it, and the libraries it brings along, at every start. The caller keeps its functions
// in a table of pointers filled once, from one thread (a function-local static), and checks Ok()
// before calling any of them.
#pragma once

#include <string>

namespace qv7 {

class CDynamicLibrary {
public:
    // Opens `soname`, a name the loader looks up or a path (RTLD_NOW | RTLD_LOCAL). It stays
    // open for the rest of the process, since the functions looked up in it are held by tables
    // that live that long.
    explicit CDynamicLibrary(const char* soname);

    bool Ok() const { return error_.empty(); }
    // Why not, naming the library: "NAME cannot be loaded: WHY" or "NAME has no SYMBOL". The
    // first failure is kept.
    const std::string& Error() const { return error_; }

    // The function `symbol` as F (a function pointer type), or null, and Ok() false, when the
    // library is not open or does not have it.
    template <typename F>
    F Function(const char* symbol) {
        return reinterpret_cast<F>(Symbol(symbol));
    }

private:
    void* Symbol(const char* symbol);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace qv7
