// SPDX-License-Identifier: MIT
#include "store/format/PhraseReader.h"

#include "store/format/LineBuffer.h"
#include "store/format/PlainText.h"
#include "store/format/RtfParser.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace quelta::store {

namespace {

// The room a line is built in, kept for the next document read on this thread; a reader made
// while another is reading gets room of its own.
class KeptLineRoom {
public:
    KeptLineRoom() : room_(spare() ? std::move(spare()) : std::make_unique<LineBuffer>()) {}
    ~KeptLineRoom() {
        room_->trim(size_t{1} << 20);
        if (!spare())
            spare() = std::move(room_);
    }
    KeptLineRoom(const KeptLineRoom&) = delete;
    KeptLineRoom& operator=(const KeptLineRoom&) = delete;

    LineBuffer& get() { return *room_; }

private:
    static std::unique_ptr<LineBuffer>& spare() {
        thread_local std::unique_ptr<LineBuffer> buffer;
        return buffer;
    }

    std::unique_ptr<LineBuffer> room_;
};

} // namespace

// The reader of the content's form, with the room its lines are built in.
struct PhraseLineReader::Reader {
    Reader(DocumentForm form, const LineSink& sink) {
        if (form == DocumentForm::PlainText)
            reader.emplace<PlainLineReader>(room.get(), sink);
        else
            reader.emplace<RtfParser>(form == DocumentForm::OwnRtf, room.get(), sink);
    }

    KeptLineRoom room;
    std::variant<std::monostate, PlainLineReader, RtfParser> reader;
};

PhraseLineReader::PhraseLineReader(LineSink sink) : sink_(std::move(sink)) {}

PhraseLineReader::~PhraseLineReader() = default;

size_t PhraseLineReader::feed(std::string_view piece, bool last) {
    if (!reader_) {
        const std::optional<DocumentForm> form = documentFormOf(piece, last);
        if (!form)
            return 0;
        reader_ = std::make_unique<Reader>(*form, sink_);
    }
    if (auto* plain = std::get_if<PlainLineReader>(&reader_->reader)) {
        plain->feed(piece, last);
        return piece.size();
    }
    return std::get<RtfParser>(reader_->reader).feed(piece, last);
}

DocumentEnd PhraseLineReader::end() const {
    if (!reader_)
        return {};
    if (const auto* plain = std::get_if<PlainLineReader>(&reader_->reader))
        return plain->end();
    return std::get<RtfParser>(reader_->reader).end();
}

std::vector<std::string> readPhraseLines(std::string_view content) {
    // The number of lines last read on this thread, since a phrase file is mostly read again as
    // it was. Every line takes at least two bytes of an RTF document (a backslash and a line
    // break) and one of plain text.
    thread_local size_t lastLineCount = 0;
    std::vector<std::string> lines;
    lines.reserve(std::min(lastLineCount, content.size()));
    PhraseLineReader reader([&lines](std::string_view line) { lines.emplace_back(line); });
    reader.feed(content, true);
    lastLineCount = lines.size();
    return lines;
}

} // namespace quelta::store
