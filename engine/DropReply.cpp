// SPDX-License-Identifier: MIT
#include "DropReply.h"

#include "KnowledgeBaseRecord.h"
#include "store/PhraseFile.h"

#include <optional>

namespace quelta::engine {

namespace {

using Lines = std::vector<std::string>;

// Line `preferred` (from 0) when `matches` holds there, else the first line from `first` on
// where it holds.
template <typename Matches>
std::optional<std::size_t> findLine(const Lines& lines, int preferred, std::size_t first,
                                    Matches matches) {
    // A preferred index that is negative, inside the skipped head or past the end is ignored, so a
    // stale or zero line number (preferred -1) falls back to the scan from `first`; the int
    // comparison comes first so a negative value is never cast to size_t.
    if (preferred >= static_cast<int>(first) &&
        static_cast<std::size_t>(preferred) < lines.size() &&
        matches(lines[static_cast<std::size_t>(preferred)]))
        return static_cast<std::size_t>(preferred);
    for (std::size_t i = first; i < lines.size(); ++i)
        if (matches(lines[i]))
            return i;
    return std::nullopt;
}

// The record without answer `index` of its closed answers.
std::string withoutAnswerAt(std::string_view record, std::size_t keyLength, std::size_t index) {
    const RecordAnswerTexts texts = recordAnswerTexts(record, keyLength);
    // Keeps the key and the one character after it as they are; e.g. closed answers A, B, C with
    // index 1 give the key part, then "A;C;", then the open text unchanged.
    std::string kept(record.substr(0, keyLength + 1));
    for (std::size_t i = 0; i < texts.closed.size(); ++i)
        if (i != index)
            kept.append(texts.closed[i]).push_back(';');
    return kept.append(texts.open);
}

// The index of the closed answer equal to `reply`: answer `preferred` (from 1) when it is, else
// the first.
std::optional<std::size_t> answerIndex(std::string_view record, std::size_t keyLength,
                                       std::string_view reply, int preferred) {
    const RecordAnswerTexts texts = recordAnswerTexts(record, keyLength);
    // When preferred is 0 or less the subtraction wraps, but the preferred >= 1 test
    // short-circuits before `wanted` is used.
    const auto wanted = static_cast<std::size_t>(preferred - 1);
    if (preferred >= 1 && wanted < texts.closed.size() && texts.closed[wanted] == reply)
        return wanted;
    for (std::size_t i = 0; i < texts.closed.size(); ++i)
        if (texts.closed[i] == reply)
            return i;
    return std::nullopt;
}

// The change of the file `name`, holding `lines`, that replaces line `at` by `line` or, without
// one, takes it away.
FileChange lineChange(const std::string& name, const Lines& lines, std::size_t at,
                      const std::optional<std::string>& line) {
    LineEditor editor(lines);
    // Keeps every line before `at` unchanged, so the hunks cover only the one edited line;
    // fileChangeOf keeps the lines after it.
    while (editor.next() < at)
        editor.keep();
    if (line)
        editor.replace(*line);
    else
        editor.drop();
    return fileChangeOf(name, editor);
}

std::optional<FileChange> dropAnswer(const Lines& lines, const ReplyOrigin& origin,
                                     std::string_view reply, DroppedReply& dropped) {
    const std::string& key = origin.found;
    const auto hasIt = [&](const std::string& line) {
        // The length test together with starts_with demands that the record's key equal `key`
        // exactly, not merely begin with it; the record must also still hold a closed answer equal
        // to the reply.
        return recordKeyLength(line) == key.size() && line.starts_with(key) &&
               answerIndex(line, key.size(), reply, origin.answerNumber);
    };
    const auto at = findLine(lines, origin.lineNumber - 1, 1, hasIt); // line 0 is the header
    if (!at)
        return std::nullopt;
    const std::string& record = lines[*at];
    // Always found: hasIt accepted this line with the same arguments.
    const auto answer = answerIndex(record, key.size(), reply, origin.answerNumber);
    dropped.key = key;
    // Stored from 1, like origin.lineNumber, which findLine took as 0-based after subtracting one.
    dropped.lineNumber = static_cast<int>(*at) + 1;
    return lineChange(origin.file, lines, *at, withoutAnswerAt(record, key.size(), *answer));
}

std::optional<FileChange> dropListLine(const Lines& lines, const ReplyOrigin& origin,
                                       std::string_view reply, DroppedReply& dropped) {
    // Line 0 is a reply like any other here: the draw takes it too.
    const auto equal = [&](const std::string& line) {
        return line == reply;
    };
    const auto at = findLine(lines, origin.lineNumber - 1, 0, equal);
    if (!at)
        return std::nullopt;
    dropped.lineNumber = static_cast<int>(*at) + 1;
    // A list of one line keeps it so its stage still has a reply to draw; lineNumber is set but
    // the file is left as it was.
    if (lines.size() == 1) {
        dropped.result = DroppedReply::Result::LastLine;
        return std::nullopt;
    }
    return lineChange(origin.file, lines, *at, std::nullopt);
}

} // namespace

DroppedReply dropReply(const std::filesystem::path& workDir, const ReplyOrigin& origin,
                       std::string_view reply, std::chrono::milliseconds lockWait) {
    // Held exclusively from the load through the save, so no other writer can change the file
    // between finding the line and writing it back.
    const store::BaseLock lock(workDir, store::LockMode::Exclusive, lockWait);
    DroppedReply dropped;
    dropped.file = origin.file;
    const Lines lines = store::loadPhraseFile(store::phraseFilePath(origin.file), workDir);
    const std::optional<FileChange> change = origin.stage == ReplyStage::KnowledgeBase
                                                 ? dropAnswer(lines, origin, reply, dropped)
                                                 : dropListLine(lines, origin, reply, dropped);
    // result stays NotFound unless dropListLine set LastLine.
    if (!change)
        return dropped;
    dropped.saved = saveFileChanges(workDir, {*change});
    dropped.result = DroppedReply::Result::Dropped;
    return dropped;
}

} // namespace quelta::engine
