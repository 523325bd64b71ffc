// SPDX-License-Identifier: MIT
#include "store/file/SystemCalls.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace quelta::store {

SaveSystemCalls& saveSystemCalls() {
    // Built once; a test changes these pointers in this same object.
    static SaveSystemCalls calls{::fsync, ::rename};
    return calls;
}

bool unnamedTemporaryFilesAllowed() {
    const char* named = std::getenv("QUELTA_STORE_NAMED_TEMPORARY");
    // Only exactly "1" turns them off; "0", "true" or an empty value leave them allowed.
    return named == nullptr || std::string_view(named) != "1";
}

} // namespace quelta::store
