// SPDX-License-Identifier: MIT
// Runs whole exchanges on a Base made from the input: each of the eight phrase files missing, raw
// bytes, a document as our writer writes it, or plain text; then up to three phrases through
// the exchange and the log block, as a talk that ends. Afterwards every file that was rewritten
// loads back and writes back byte for byte, holds no line with CR or LF and keeps every line it
// held (learning only adds, or moves a record to the end with one more answer); every other
// file keeps its bytes, a missing one stays missing, and nothing is left beside them but the
// Base's lock file.
#include "engine/Dialogue.h"
#include "engine/Random.h"
#include "engine/ShippedHeaders.h"
#include "store/BaseFiles.h"
#include "store/BaseLock.h"
#include "store/FileError.h"
#include "store/ParsedFileCache.h"
#include "store/PhraseFile.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "exchange fuzzer: %s\n", what.c_str());
    std::abort();
}

void removeWorkDir();

// The working folder of every run: made once, on a memory file system where there is one, and
// removed when the fuzzer ends. Never destroyed, so that it outlives the removal at exit.
const fs::path& workDir() {
    static const fs::path* const dir = [] {
        const fs::path parent =
            fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string name = (parent / "quelta-exchange-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            fail("cannot make a working folder");
        std::atexit(removeWorkDir);
        return new fs::path(name);
    }();
    return *dir;
}

void removeWorkDir() {
    std::error_code ignored;
    fs::remove_all(workDir(), ignored);
}

// Chance from the input's last bytes; 0 once they run out.
class InputRandom : public quelta::engine::Random {
public:
    explicit InputRandom(std::string bytes) : bytes_(std::move(bytes)) {}
    void reseed() override {}
    int below(int n) override {
        if (n <= 0 || next_ >= bytes_.size())
            return 0;
        return static_cast<unsigned char>(bytes_[next_++]) % n;
    }

private:
    std::string bytes_;
    std::size_t next_ = 0;
};

enum class Form { Missing, RawBytes, Written, PlainText };

// Lines from the input, split at CR and LF as a file's lines would be.
Lines linesOf(const std::string& text) {
    Lines lines(1);
    for (const char c : text) {
        if (c == '\r' || c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

// What a file held before the run: nothing when it was missing.
using Before = std::map<std::string, std::optional<std::string>>;

Before makeBase(FuzzedDataProvider& input) {
    const fs::path base = workDir() / "Base";
    fs::remove_all(base);
    fs::create_directory(base);
    Before before;
    for (std::string_view name : quelta::store::baseFileNames) {
        const auto form = static_cast<Form>(input.ConsumeIntegralInRange<int>(0, 3));
        const std::string text = form == Form::Missing ? "" : input.ConsumeRandomLengthString(4096);
        std::optional<std::string> bytes;
        if (form == Form::RawBytes)
            bytes = text;
        else if (form == Form::Written)
            bytes = quelta::store::writeRtfDocument(linesOf(text));
        else if (form == Form::PlainText)
            for (bytes.emplace(); const std::string& line : linesOf(text))
                *bytes += line + "\r\n";
        if (bytes)
            std::ofstream(base / name, std::ios::binary) << *bytes;
        before[std::string(name)] = bytes;
    }
    return before;
}

std::optional<std::string> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool holdsLineBreak(const Lines& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_of("\r\n") != std::string::npos;
    });
}

// Every line of `old` is in `now`, as it was or, for a record that gained an answer, as the
// start of a longer line; each line of `now` stands for one line of `old` at most.
bool keepsEveryLine(const Lines& old, const Lines& now, std::size_t from) {
    std::multiset<std::string> unmatched(now.begin() + static_cast<long>(from), now.end());
    Lines extended;
    for (std::size_t i = from; i < old.size(); ++i) {
        const auto same = unmatched.find(old[i]);
        if (same != unmatched.end())
            unmatched.erase(same);
        else
            extended.push_back(old[i]);
    }
    for (const std::string& line : extended) {
        const auto longer = std::find_if(unmatched.begin(), unmatched.end(),
                                         [&](const std::string& l) { return l.starts_with(line); });
        if (longer == unmatched.end())
            return false;
        unmatched.erase(longer);
    }
    return true;
}

// A file the run rewrote: our writer's document, and nothing it held lost.
void checkRewritten(const std::string& name, const std::string& old, const std::string& now) {
    const Lines lines = quelta::store::readPhraseLines(now);
    if (quelta::store::writeRtfDocument(lines) != now)
        fail(name + " does not write back as it was written");
    if (holdsLineBreak(lines))
        fail(name + " holds a line with a line break");
    const Lines oldLines = quelta::store::readPhraseLines(old);
    const std::string header =
        oldLines.empty() ? std::string(quelta::engine::shippedHeader(name)) : oldLines.front();
    if (lines.empty() || lines.front() != header)
        fail(name + " lost its header line");
    const bool listOrLog = name != quelta::store::knowledgeBaseFile;
    if (listOrLog && (lines.size() < oldLines.size() ||
                      !std::equal(oldLines.begin(), oldLines.end(), lines.begin())))
        fail(name + " did not keep its lines in front of what was added");
    if (!keepsEveryLine(oldLines, lines, 1))
        fail(name + " lost a line");
}

void checkBase(const Before& before) {
    const fs::path base = workDir() / "Base";
    for (const auto& [name, old] : before) {
        const std::optional<std::string> now = bytesOf(base / name);
        if (!old || !now) {
            if (old.has_value() != now.has_value())
                fail(name + (old ? " vanished" : " appeared"));
            continue;
        }
        if (*now == *old)
            continue;
        if (name != quelta::store::knowledgeBaseFile && name != quelta::store::questionListFile &&
            name != quelta::store::otherListFile && name != quelta::store::dialogueLogFile)
            fail(name + " was written, though the exchange only reads it");
        checkRewritten(name, *old, *now);
    }
    for (const auto& entry : fs::directory_iterator(base)) {
        const std::string name = entry.path().filename().string();
        if (name != quelta::store::lockFileName && !before.contains(name))
            fail("left over in Base: " + name);
    }
}

void checkLists(const quelta::engine::Dialogue& dialogue) {
    for (const auto* list : {&dialogue.RichEdit2, &dialogue.RichEdit3, &dialogue.RichEdit4})
        if (holdsLineBreak(list->lines()))
            fail("a working list holds a line with a line break");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    quelta::store::forgetParsedFiles(); // each run reads its files afresh
    const Before before = makeBase(input);
    Lines phrases(input.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (std::string& phrase : phrases)
        phrase = input.ConsumeRandomLengthString(300);
    InputRandom random(input.ConsumeRemainingBytesAsString());

    quelta::engine::Dialogue dialogue(workDir(), random);
    for (const std::string& phrase : phrases) {
        try {
            if (dialogue.exchange(phrase).startFarewell)
                break;
        } catch (const quelta::store::FileError&) {
            // A missing or unreadable file, or a phrase refused: the run goes on.
        }
    }
    try {
        dialogue.appendLogBlock("01.01.2027", "12:00:00");
    } catch (const quelta::store::FileError&) {
    }
    checkLists(dialogue);
    checkBase(before);
    return 0;
}
