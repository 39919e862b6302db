// libofx, opened when the first OFX statement is read rather than at every start: loading
// its SGML parser doubles the start-up of a program that imports a CSV statement.
#pragma once

#include <libofx/libofx.h>

#include <vector>

struct OfxLibrary {
    decltype(&libofx_get_new_context) GetNewContext;
    decltype(&libofx_free_context) FreeContext;
    decltype(&ofx_set_account_cb) SetAccountCallback;
    decltype(&ofx_set_statement_cb) SetStatementCallback;
    decltype(&ofx_set_transaction_cb) SetTransactionCallback;
    decltype(&libofx_proc_file) ProcessFile;
    // The switches of every kind of message libofx prints on standard error.
    std::vector<int*> Messages;
};

// libofx, opened once. Throws StatementFailure naming the library when it cannot be.
const OfxLibrary& OpenOfxLibrary();
