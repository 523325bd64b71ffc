// SPDX-License-Identifier: MIT
#pragma once

#include "store/LineList.h"

#include <string_view>

namespace quelta::engine {

// The header line of the shipped phrase file `name` (one of store::baseFileNames, matched
// without regard to letter case), in Windows-1251: the first line of that file as the Base
// ships it. The empty text for any other name.
std::string_view shippedHeader(std::string_view name);

// Appends `line` to `list`, the lines of the phrase file `name`. A list with no lines at all (an
// empty file) first gets the file's shipped header line, since the first line of a phrase file
// is its header and is never searched: without it the first thing learned would be lost there.
void appendToPhraseFile(store::LineList& list, std::string_view name, std::string_view line);

} // namespace quelta::engine
