// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/CodePages.h"
#include "store/format/LineBuffer.h"

namespace quelta::store {

// Reads document text at `p`, the bulk of a document: plain text bytes and \'hh escapes in the
// code page of `table` (only characters of one byte), appending them to `line`. Returns where it
// stopped: at anything else, which the caller reads on its own, or where fewer than four bytes are
// left before `end`, so that an escape is never cut. With `textRuns`, a table that is Windows-1251
// itself is read thirty-two bytes at a time (decodeTextRun), the rest byte by byte; both by the
// byte rules of ByteRules.h.
const char* readDocumentText(const char* p, const char* end, const CodePageDecoder::Table& table,
                             bool textRuns, LineBuffer& line);

} // namespace quelta::store
