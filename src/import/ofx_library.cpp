// Opening libofx by the name the build found it under.
#include "import/ofx_library.h"

#include "import/statement.h"

#include <dlfcn.h>

#include <string>

namespace {
// Thrown as a StatementFailure, so main reports a missing library just as it does an unreadable
// statement.
[[noreturn]] void CannotOpen(const std::string& why) {
    throw StatementFailure{std::string("cannot open libofx (") + QMX_LIBOFX_SONAME +
                           "), which reads OFX statements: " + why};
}

// Pointer is deduced from the variable passed in, so the cast follows the type libofx's header
// declares. A null address is taken as a missing symbol.
template <typename Pointer> void Find(void* library, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    if (pointer == nullptr) CannotOpen(std::string(name) + " is not in it");
}

OfxLibrary Open() {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here and not
    // in the middle of a parse.
    void* library = dlopen(QMX_LIBOFX_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) CannotOpen(dlerror());
    OfxLibrary ofx;
    Find(library, "libofx_get_new_context", ofx.GetNewContext);
    Find(library, "libofx_free_context", ofx.FreeContext);
    Find(library, "ofx_set_account_cb", ofx.SetAccountCallback);
    Find(library, "ofx_set_statement_cb", ofx.SetStatementCallback);
    Find(library, "ofx_set_transaction_cb", ofx.SetTransactionCallback);
    Find(library, "libofx_proc_file", ofx.ProcessFile);
    for (const char* name : {"ofx_PARSER_msg", "ofx_DEBUG_msg", "ofx_DEBUG1_msg", "ofx_DEBUG2_msg",
                             "ofx_DEBUG3_msg", "ofx_DEBUG4_msg", "ofx_DEBUG5_msg", "ofx_STATUS_msg",
                             "ofx_INFO_msg", "ofx_WARNING_msg", "ofx_ERROR_msg"}) {
        // These names are int variables, not functions: dlsym gives their addresses, through which
        // ParseWithLibofx sets them to 0.
        int* flag = nullptr;
        Find(library, name, flag);
        ofx.Messages.push_back(flag);
    }
    return ofx;
}
} // namespace

// If Open throws, the static stays uninitialised and the next call tries again.
const OfxLibrary& OpenOfxLibrary() {
    // The library stays open: the program reads one statement and ends.
    static const OfxLibrary ofx = Open();
    return ofx;
}
