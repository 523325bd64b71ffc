// SPDX-License-Identifier: MIT
// The exchanges and the knowledge base's load and save against their floors, at 1,000, 10,000
// and 100,000 records, in one binary so that the ratios compare like with like:
// - a hit exchange against reading Words.Dat's bytes into a reused buffer and one pass over its
//   keys that finds the same record;
// - a learning exchange against its two saves of Words.Dat alone (write, flush, rename);
// - a load (of bytes loaded before, and of bytes never seen) against reading the bytes into a
//   reused buffer and finding the line ends; a save against writing its bytes safely;
// - the memory a loaded knowledge base of 100,000 records keeps, against the file's size.
// The ratios are printed at the end; the run ends non-zero when a required one is missed.
#include "KnowledgeBaseGenerator.h"
#include "engine/Dialogue.h"
#include "engine/KnowledgeBaseLookup.h"
#include "engine/KnowledgeBaseRecord.h"
#include "store/LineList.h"
#include "store/ParsedFileCache.h"
#include "store/PhraseFile.h"
#include "store/format/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quelta::engine::Dialogue;
using quelta::store::LineList;
using quelta::store::phraseFilePath;

const std::string wordsPath = phraseFilePath("Words.Dat");

// A generated Base of one size, made once per run in a temporary folder and removed at the end.
struct Base {
    fs::path dir;
    std::vector<std::string> lines; // Words.Dat as generated
    std::string bytes;              // and its bytes
    std::string lastKey;            // the last record's key: the lookup reads every key to hit it
    std::vector<char> buffer;       // the floors' reused buffer, room for twice the file

    explicit Base(int records) {
        std::string pattern = (fs::temp_directory_path() / "quelta-engine-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        quelta::bench::writeKnowledgeBase(dir, records);
        lines = quelta::store::loadPhraseFile(wordsPath, dir);
        bytes = quelta::store::writeRtfDocument(lines);
        lastKey = lines.back().substr(0, *quelta::engine::recordKeyLength(lines.back()));
        buffer.resize(bytes.size() * 2); // its pages touched once, here
    }
    ~Base() { fs::remove_all(dir); }

    fs::path words() const { return dir / wordsPath; }
    // Puts Words.Dat back as generated, and loads it once: the program has always loaded the
    // knowledge base before an exchange.
    void restore() const {
        std::ofstream(words(), std::ios::binary | std::ios::trunc) << bytes;
        LineList().load(wordsPath, dir);
    }
};

Base& base(int records) {
    static std::map<int, std::unique_ptr<Base>> bases;
    auto& made = bases[records];
    if (!made)
        made = std::make_unique<Base>(records);
    return *made;
}

// Draws that send every phrase to the knowledge base (d = 2) and pick the fallback's line 1.
class FixedRandom : public quelta::engine::Random {
public:
    void reseed() override {}
    int below(int n) override { return n > 1 ? 1 : 0; }
};

// Reads the whole of `file` into `buffer`, made before and big enough; returns its size.
std::size_t readInto(const fs::path& file, std::vector<char>& buffer) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    std::size_t filled = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data() + filled, buffer.size() - filled)) > 0;)
        filled += static_cast<std::size_t>(n);
    ::close(fd);
    if (filled == buffer.size())
        std::abort(); // no room left: the file may not have been read to its end
    return filled;
}

// What a safe save must do at least: the bytes to a new file, flushed to disk, renamed over the
// target, the folder flushed.
void writeSafely(const fs::path& target, const std::string& bytes) {
    const fs::path temp = target.parent_path() / ".floor.tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), target.c_str()) != 0)
        std::abort();
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
}

void HitExchange(benchmark::State& state) {
    Base& b = base(static_cast<int>(state.range(0)));
    b.restore();
    FixedRandom random;
    Dialogue dialogue(b.dir, random);
    const std::string phrase = b.lastKey; // typed as the key reads
    for (auto _ : state) {
        dialogue.newDialog(); // the same phrase again is no repeat
        benchmark::DoNotOptimize(dialogue.exchange(phrase));
    }
    const std::string& reply = dialogue.state.LastReply;
    if (reply.empty() || b.lines.back().find(reply) == std::string::npos)
        state.SkipWithError("the exchange did not answer from the last record");
}

// The key pass is the lookup's own, the cheapest exact one there is.
void HitFloor(benchmark::State& state) {
    Base& b = base(static_cast<int>(state.range(0)));
    const std::string phrase = b.lastKey;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readInto(b.words(), b.buffer));
        benchmark::DoNotOptimize(quelta::engine::firstRecordFoundIn(b.lines, phrase));
    }
}

// Each exchange says a new phrase, which misses, becomes a key and answers the last record's key;
// Words.Dat grows by one line per exchange. One exchange before the timing: the first save after
// a load takes memory that later saves reuse.
void LearningExchange(benchmark::State& state) {
    Base& b = base(static_cast<int>(state.range(0)));
    b.restore();
    FixedRandom random;
    Dialogue dialogue(b.dir, random);
    int said = 0;
    std::string phrase;
    const auto learn = [&] {
        phrase = "hello there " + std::to_string(++said);
        dialogue.newDialog();
        dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = b.lastKey;
        benchmark::DoNotOptimize(dialogue.exchange(phrase));
    };
    learn();
    for (auto _ : state)
        learn();
    const auto words = quelta::store::loadPhraseFile(wordsPath, b.dir);
    if (words[words.size() - 2] != phrase + ".^" || !words.back().starts_with(b.lastKey + "^") ||
        !words.back().ends_with(phrase + ".;"))
        state.SkipWithError("the exchange did not learn as expected");
    b.restore();
}

void LearningFloor(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    const fs::path target = b.dir / "Base" / "Floor.Dat";
    for (auto _ : state) {
        writeSafely(target, b.bytes);
        writeSafely(target, b.bytes);
    }
}

// A load of the bytes loaded before: the steady state between exchanges.
void Load(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    b.restore();
    LineList list;
    for (auto _ : state)
        list.load(wordsPath, b.dir);
    if (list.lines() != b.lines)
        state.SkipWithError("the load gave other lines");
}

// A load of bytes never seen, parsed in full.
void LoadChanged(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    b.restore();
    LineList list;
    for (auto _ : state) {
        state.PauseTiming();
        quelta::store::forgetParsedFiles();
        state.ResumeTiming();
        list.load(wordsPath, b.dir);
    }
    if (list.lines() != b.lines)
        state.SkipWithError("the load gave other lines");
}

void LoadFloor(benchmark::State& state) {
    Base& b = base(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::size_t size = readInto(b.words(), b.buffer);
        std::size_t lineEnds = 0;
        for (const char *p = b.buffer.data(), *end = p + size;
             (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
            ++lineEnds;
        benchmark::DoNotOptimize(lineEnds);
    }
}

void Save(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    for (auto _ : state)
        quelta::store::savePhraseFile(wordsPath, b.lines, b.dir);
}

void SaveFloor(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    const fs::path target = b.dir / "Base" / "Floor.Dat";
    for (auto _ : state)
        writeSafely(target, b.bytes);
}

// Bytes the allocator has handed out and not taken back.
double heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double residentBytes() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        std::abort();
    std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// What a knowledge base loaded into the working list keeps in memory, the lines kept for the
// next load included, over the file's size.
void KnowledgeBaseMemory(benchmark::State& state) {
    const Base& b = base(static_cast<int>(state.range(0)));
    b.restore();
    quelta::store::forgetParsedFiles();
    ::malloc_trim(0);
    const double heapBefore = heapInUse();
    const double residentBefore = residentBytes();
    LineList list;
    for (auto _ : state) {
        list.load(wordsPath, b.dir);
        list.load(wordsPath, b.dir);
    }
    const auto fileBytes = static_cast<double>(fs::file_size(b.words()));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["heap_MB"] = (heapInUse() - heapBefore) / 1e6;
    state.counters["resident_MB"] = (residentBytes() - residentBefore) / 1e6;
    state.counters["heap_per_file"] = (heapInUse() - heapBefore) / fileBytes;
}

// Wall time, the median of three runs: the machine may be busy with other work.
#define SIZED_BENCHMARK(name)                                                                      \
    BENCHMARK(name)                                                                                \
        ->Arg(1000)                                                                                \
        ->Arg(10000)                                                                               \
        ->Arg(100000)                                                                              \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(3)                                                                           \
        ->ReportAggregatesOnly(true)
SIZED_BENCHMARK(HitExchange);
SIZED_BENCHMARK(HitFloor);
SIZED_BENCHMARK(LearningExchange);
SIZED_BENCHMARK(LearningFloor);
SIZED_BENCHMARK(Load);
SIZED_BENCHMARK(LoadChanged);
SIZED_BENCHMARK(LoadFloor);
SIZED_BENCHMARK(Save);
SIZED_BENCHMARK(SaveFloor);
BENCHMARK(KnowledgeBaseMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps the median time per iteration of each benchmark and size, and the memory counter, for
// the comparisons printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (const auto memory = run.counters.find("heap_per_file");
                memory != run.counters.end())
                heapPerFile_ = memory->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints `name` over `floor` at `records` and returns false when it is above `limit`
    // (0: no limit).
    bool ratio(const std::string& name, const std::string& floor, int records, double limit) {
        const std::string size = "/" + std::to_string(records);
        if (!seconds_.count(name + size) || !seconds_.count(floor + size))
            return true;
        const double r = seconds_[name + size] / seconds_[floor + size];
        std::printf("%-16s %7d records: %8.3f ms / %-13s %8.3f ms = %6.2f", name.c_str(), records,
                    seconds_[name + size] * 1e3, floor.c_str(), seconds_[floor + size] * 1e3, r);
        if (limit > 0)
            std::printf(" (required <= %.1f: %s)", limit, r <= limit ? "met" : "NOT MET");
        std::printf("\n");
        return limit <= 0 || r <= limit;
    }

    // Prints the time of `name` at `records` and returns false when it is `limit` or more
    // (0: no limit).
    bool under(const std::string& name, int records, double limitSeconds) {
        const std::string key = name + "/" + std::to_string(records);
        if (!seconds_.count(key))
            return true;
        const bool met = limitSeconds <= 0 || seconds_[key] < limitSeconds;
        std::printf("%-16s %7d records: %8.3f ms", name.c_str(), records, seconds_[key] * 1e3);
        if (limitSeconds > 0)
            std::printf(" (required < %.0f ms: %s)", limitSeconds * 1e3, met ? "met" : "NOT MET");
        std::printf("\n");
        return met;
    }

    bool memory(double limit) const {
        if (heapPerFile_ < 0)
            return true;
        std::printf("knowledge base memory: %.2f times the file (required <= %.1f: %s)\n",
                    heapPerFile_, limit, heapPerFile_ <= limit ? "met" : "NOT MET");
        return heapPerFile_ <= limit;
    }

private:
    std::map<std::string, double> seconds_;
    double heapPerFile_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool met = true;
    for (const int records : {1000, 10000, 100000}) {
        const bool required = records == 100000;
        met &= reporter.ratio("HitExchange", "HitFloor", records, required ? 3 : 0);
        met &= reporter.ratio("LearningExchange", "LearningFloor", records, required ? 1.5 : 0);
        reporter.ratio("Load", "LoadFloor", records, 0);
        reporter.ratio("LoadChanged", "LoadFloor", records, 0);
        reporter.ratio("Save", "SaveFloor", records, 0);
    }
    met &= reporter.under("HitExchange", 1000, 1e-3);
    reporter.under("LearningExchange", 1000, 0); // its flushes to disk alone take longer
    met &= reporter.memory(3);
    return met ? 0 : 1;
}
