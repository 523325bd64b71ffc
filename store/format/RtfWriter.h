// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/DocumentForm.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// An RTF document holding `lines` as paragraphs, each closed by \par, in Windows-1251 with \'hh
// escapes for every byte outside printable ASCII. readPhraseLines gives back exactly `lines`.
std::string writeRtfDocument(const std::vector<std::string>& lines);

// The size in bytes of the document writeRtfDocument(lines) gives, without writing it.
size_t rtfDocumentSize(const std::vector<std::string>& lines);

// A document written into a string, with the place where each line's paragraph ends in it.
struct WrittenDocument {
    std::string bytes;
    std::vector<size_t> lineEnds; // the offset after each line's paragraph mark
};

// Writes the document of `lines` into `document`, over the bytes it holds, so that a document
// kept from the last save takes the next without fresh memory. When `document` holds the
// document of lines whose first `sameLines` are the first of `lines`, as this function wrote it,
// the bytes of those lines stay as they are and only the rest is written; with sameLines 0 it
// may hold anything. The bytes are those writeRtfDocument gives.
void writeRtfDocumentInto(const std::vector<std::string>& lines, WrittenDocument& document,
                          size_t sameLines = 0);

} // namespace quelta::store
