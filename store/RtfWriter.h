// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// How every document written here begins. The reader keeps the control characters of a document
// that begins so, since they are the lines' own; other documents' control characters are not text.
inline constexpr std::string_view rtfDocumentHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Takes the next piece of a document being written; false stops the writing.
using ChunkWriter = std::function<bool(std::string_view chunk)>;

// An RTF document holding `lines` as paragraphs, each closed by \par, in Windows-1251 with \'hh
// escapes for every byte outside printable ASCII. readRtfLines gives back exactly `lines`.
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
