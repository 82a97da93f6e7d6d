/*
 * Opens the library with dlopen and looks up its functions with dlsym, keeping the text of the
 * first failure.
 */
#include "loading/DynamicLibrary.h"

#include <dlfcn.h>

namespace qv7 {

CDynamicLibrary::CDynamicLibrary(const char* soname) : soname_(soname) {
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = soname_ + " cannot be loaded: " + (why ? why : "unknown error");
    }
}

void* CDynamicLibrary::Symbol(const char* symbol) {
    if (!handle_) {
        return nullptr;
    }
    void* found = ::dlsym(handle_, symbol);
    // A later missing symbol still returns null but leaves the first reason.
    if (!found && error_.empty()) {
        error_ = soname_ + " has no " + symbol;
    }
    return found;
}

}  // namespace qv7
