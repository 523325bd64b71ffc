// SPDX-License-Identifier: MIT
// Load and save of a 100,000-record knowledge base against their floors: reading the same file
// into a reused buffer and finding its line ends; writing the same bytes to a new file the way
// the save does (temporary file, flush to disk, rename). And `quelta-base cat` against `wc -l`,
// both run as programs with their output thrown away, on knowledge bases of 100,000 and
// 1,000,000 short records as people teach them, written as the program writes them.
#include "KnowledgeBaseGenerator.h"
#include "store/PhraseFile.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The generated Base, made once per run in a temporary folder and removed at the end.
struct Fixture {
    fs::path dir;
    fs::path wordsFile;
    std::vector<std::string> lines;
    std::string rtf;

    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "quelta-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        wordsFile = quelta::bench::writeKnowledgeBase(dir);
        lines = quelta::store::loadPhraseFile(quelta::store::phraseFilePath("Words.Dat"), dir);
        rtf = quelta::store::writeRtfDocument(lines);
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A knowledge base of `records` taught records, saved as the program saves, in the fixture's
// folder; made at its first use.
const fs::path& taughtKnowledgeBase(int records) {
    static std::map<int, fs::path> files;
    fs::path& file = files[records];
    if (file.empty()) {
        const std::string name = "Taught" + std::to_string(records) + ".Dat";
        quelta::store::savePhraseFile(quelta::store::phraseFilePath(name),
                                      quelta::bench::generateTaughtKnowledgeBaseLines(records),
                                      fixture().dir);
        file = fixture().dir / quelta::store::phraseFilePath(name);
        std::printf("Taught knowledge base: %d records, %.1f MB as RTF\n", records,
                    static_cast<double>(fs::file_size(file)) / 1e6);
    }
    return file;
}

void Load(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto lines =
            quelta::store::loadPhraseFile(quelta::store::phraseFilePath("Words.Dat"), f.dir);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(f.wordsFile)));
}

// The reader alone, on the document's bytes in memory.
void Parse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto lines = quelta::store::readPhraseLines(f.rtf);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.rtf.size()));
}

// What the operating system gives: the file's bytes read into a buffer kept between runs, and
// its line ends found.
void LoadFloor(benchmark::State& state) {
    Fixture& f = fixture();
    static std::string content; // kept across repetitions too: the floor touches no fresh memory
    for (auto _ : state) {
        const int fd = ::open(f.wordsFile.c_str(), O_RDONLY);
        struct stat info {};
        ::fstat(fd, &info);
        if (content.size() < static_cast<size_t>(info.st_size))
            content.resize(static_cast<size_t>(info.st_size));
        size_t filled = 0;
        for (ssize_t n; filled < static_cast<size_t>(info.st_size) &&
                        (n = ::read(fd, content.data() + filled, content.size() - filled)) > 0;)
            filled += static_cast<size_t>(n);
        ::close(fd);
        size_t lineEnds = 0;
        for (const char *p = content.data(), *end = content.data() + filled;
             (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));
             ++p)
            ++lineEnds;
        benchmark::DoNotOptimize(lineEnds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(f.wordsFile)));
}

// Runs a program with its output thrown away, waits for it to end well, and gives the processor
// time it took (user and system) and the time that passed.
struct ProgramTimes {
    double cpuSeconds;
    double wallSeconds;
};

ProgramTimes runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    struct rusage usage {};
    const auto start = std::chrono::steady_clock::now();
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
        ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), wall.count()};
}

// `quelta-base cat` of a taught knowledge base as a user runs it, against `wc -l` of the same
// file, run in turns so that both meet the same load of a busy machine. Each is timed by the
// processor time it takes, which the machine's other work stretches less than the time that
// passes; the iteration's time is cat's, the counters give the floor and the ratios, the time
// that passed included.
void CatCommand(benchmark::State& state) {
    const fs::path& file = taughtKnowledgeBase(static_cast<int>(state.range(0)));
    double floor = 0, ratio = 0, wallRatio = 0;
    for (auto _ : state) {
        const ProgramTimes lineCount = runProgram({"wc", "-l", file.string()});
        const ProgramTimes cat = runProgram({QUELTA_BASE_PROGRAM, "cat", file.string()});
        state.SetIterationTime(cat.cpuSeconds);
        floor += lineCount.cpuSeconds;
        ratio += cat.cpuSeconds / lineCount.cpuSeconds;
        wallRatio += cat.wallSeconds / lineCount.wallSeconds;
    }
    using benchmark::Counter;
    state.counters["wc_ms"] = Counter(floor * 1e3, Counter::kAvgIterations);
    state.counters["ratio"] = Counter(ratio, Counter::kAvgIterations);
    state.counters["wall_ratio"] = Counter(wallRatio, Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}

void Save(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        quelta::store::savePhraseFile(quelta::store::phraseFilePath("Words.Dat"), f.lines, f.dir);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.rtf.size()));
}

void SaveFloor(benchmark::State& state) {
    Fixture& f = fixture();
    const fs::path temp = f.dir / "Base" / ".floor.tmp";
    const fs::path target = f.dir / "Base" / "Floor.Dat";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (size_t done = 0; done < f.rtf.size();) {
            const ssize_t n = ::write(fd, f.rtf.data() + done, f.rtf.size() - done);
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        std::rename(temp.c_str(), target.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.rtf.size()));
}

// Wall time, the median of five runs: the machine may be busy with other work.
#define STORE_BENCHMARK(name)                                                                      \
    BENCHMARK(name)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)
STORE_BENCHMARK(Load);
STORE_BENCHMARK(LoadFloor);
STORE_BENCHMARK(Parse);
// One pair of runs a repetition; the median of nine.
BENCHMARK(CatCommand)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
STORE_BENCHMARK(Save);
STORE_BENCHMARK(SaveFloor);

// Keeps the median time per iteration of each benchmark, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const std::string& args = run.run_name.args;
                const std::string name =
                    run.run_name.function_name + (args.empty() ? "" : "/" + args);
                seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
                for (const char* counter : {"ratio", "wall_ratio"})
                    if (const auto it = run.counters.find(counter); it != run.counters.end())
                        counters_[name + "." + counter] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "<name>/floor" and returns false when it is above `limit`.
    bool checkRatio(const std::string& name, const std::string& floor, double limit) {
        if (!seconds_.count(name) || !seconds_.count(floor))
            return true;
        const double ratio = seconds_[name] / seconds_[floor];
        std::printf("%s / %s = %.2f (limit %.0f)\n", name.c_str(), floor.c_str(), ratio, limit);
        return ratio <= limit;
    }

    // Prints the median ratio a paired benchmark counted and returns false when it is above
    // `limit`.
    bool checkPairedRatio(const std::string& name, const std::string& floor, double limit) {
        if (!counters_.count(name + ".ratio"))
            return true;
        const double ratio = counters_[name + ".ratio"];
        std::printf("%s / %s = %.2f in processor time (limit %.0f); %.2f in the time that passed\n",
                    name.c_str(), floor.c_str(), ratio, limit, counters_[name + ".wall_ratio"]);
        return ratio <= limit;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_; // "<name>.<counter>"
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    std::printf("Knowledge base: %zu lines, %.1f MB as RTF\n", fixture().lines.size(),
                static_cast<double>(fixture().rtf.size()) / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool loadOk = reporter.checkRatio("Load", "LoadFloor", 5);
    const bool saveOk = reporter.checkRatio("Save", "SaveFloor", 5);
    bool catOk = true;
    for (const char* records : {"100000", "1000000"}) {
        const std::string size = std::string("/") + records;
        catOk &= reporter.checkPairedRatio("CatCommand" + size, "wc -l" + size, 4);
    }
    benchmark::Shutdown();
    return loadOk && saveOk && catOk ? 0 : 1;
}
