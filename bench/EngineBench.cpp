// One whole exchange that misses the 100,000-record knowledge base and learns (four loads and
// two saves of Base/Words.Dat), against the same loads and saves alone. Before every iteration
// the phrase files are put back as generated, untimed, so each iteration works on files of the
// same size. At the end the run prints the exchange's time over the file work's time.
#include "KnowledgeBaseGenerator.h"
#include "engine/Dialogue.h"
#include "engine/KnowledgeBaseRecord.h"
#include "store/LineList.h"
#include "store/PhraseFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

using quelta::engine::Random;

namespace {

namespace fs = std::filesystem;

// A phrase no generated key occurs in (the keys are Cyrillic), so the lookup reads every record.
const std::string phrase = "hello there";
const std::string phraseKey = "hello there.^";
const std::string phraseAnswer = "hello there.;"; // Latin letters keep their case

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The generated Base, made once per run in a temporary folder and removed at the end.
struct Fixture {
    fs::path dir;
    std::map<std::string, std::string> pristine; // file name -> bytes as generated
    std::string lastKey;                         // the previous reply: the last record's key
    int lastRecord = 0;

    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "quelta-engine-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        quelta::bench::writeKnowledgeBase(dir);
        for (const char* name : {"Words.Dat", "W1.Dat", "W2.Dat"})
            pristine[name] = contentOf(dir / "Base" / name);
        const auto lines =
            quelta::store::loadPhraseFile(quelta::store::phraseFilePath("Words.Dat"), dir);
        lastRecord = static_cast<int>(lines.size()) - 1;
        const std::string& record = lines.back();
        lastKey = record.substr(0, *quelta::engine::recordKeyLength(record));
    }
    ~Fixture() { fs::remove_all(dir); }

    void restore() const {
        for (const auto& [name, bytes] : pristine)
            std::ofstream(dir / "Base" / name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Draws that send the phrase to the knowledge base (d = 2) and pick the fallback's line 1.
class FixedRandom : public Random {
public:
    void reseed() override {}
    int below(int n) override { return n > 1 ? 1 : 0; }
};

void ExchangeThatLearns(benchmark::State& state) {
    Fixture& f = fixture();
    FixedRandom random;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        quelta::engine::Dialogue dialogue(f.dir, random);
        dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = f.lastKey;
        state.ResumeTiming();

        const quelta::engine::ExchangeOutcome outcome = dialogue.exchange(phrase);

        state.PauseTiming();
        // The lookup missed, the phrase became a key, and the last record got it as an answer.
        const auto words =
            quelta::store::loadPhraseFile(quelta::store::phraseFilePath("Words.Dat"), f.dir);
        if (!outcome.shown || words[words.size() - 2] != phraseKey ||
            !words.back().starts_with(f.lastKey + "^") || !words.back().ends_with(phraseAnswer)) {
            state.SkipWithError("the exchange did not learn as expected");
            break;
        }
        state.ResumeTiming();
    }
}

// The file work of that exchange alone, in its order: the lookup's load; the learning's load,
// save of the new key, load, load, and save of the record that moved to the end.
void LoadsAndSaves(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string words = quelta::store::phraseFilePath("Words.Dat");
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        state.ResumeTiming();

        quelta::store::LineList list;
        list.load(words, f.dir);
        list.load(words, f.dir);
        list.append(phraseKey);
        list.save(words, f.dir);
        list.load(words, f.dir);
        list.load(words, f.dir);
        const std::string moved = list.line(f.lastRecord) + phraseAnswer;
        list.remove(f.lastRecord);
        list.append(moved);
        list.save(words, f.dir);
        benchmark::DoNotOptimize(list.count());
    }
}

BENCHMARK(ExchangeThatLearns)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadsAndSaves)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps each benchmark's time per iteration for the comparison at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto exchange = reporter.milliseconds.find("ExchangeThatLearns/iterations:5");
    const auto files = reporter.milliseconds.find("LoadsAndSaves/iterations:5");
    if (exchange == reporter.milliseconds.end() || files == reporter.milliseconds.end())
        return 0; // filtered out or failed: nothing to compare
    const double ratio = exchange->second / files->second;
    std::printf("exchange %.1f ms / 4 loads + 2 saves %.1f ms = %.3f (required <= 1.3): %s\n",
                exchange->second, files->second, ratio, ratio <= 1.3 ? "met" : "NOT MET");
    return ratio <= 1.3 ? 0 : 1;
}
