// Loading and saving save.json as it grows: a start (the file read, parsed and handed to its
// saveables) and one save (every record rebuilt, written and flushed to disk), for 1,000, 10,000
// and 100,000 records. Two shapes: records of a saveable this game no longer has, kept as they
// are (a file of 100,000 top-level keys), and the progress record's unfinished boards (100,000
// levels half played). Both must grow linearly: ten times the records, about ten times the time.
//   build/bench/bench/bench_save --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/save/ISaveable.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Application.h"
#include "host/scene/Scene.h"
#include "progress/GameManager.h"

namespace {

namespace fs = std::filesystem;
using Larkspur::SaveManager;
using Larkspur::SaveMap;
using Larkspur::Tanglewire::GameManager;

// A live saveable whose record differs at every save, so every save really writes.
class Counter : public host::Component, public Larkspur::ISaveable {
public:
    int count = 0;
    std::string SaveId() const override { return "counter"; }
    SaveMap Save() override { return SaveMap{{"count", count}}; }

protected:
    void Awake() override { SaveManager::Instance()->Register(this); }
};

fs::path Folder(const std::string& name, long records) {
    fs::path folder = fs::temp_directory_path() / ("tw-bench-save-" + std::to_string(::getpid())) /
                      (name + "-" + std::to_string(records));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One start and one save on the file as it is now; the save is the pause of a running game.
template <class Make>
void LoadAndSave(benchmark::State& state, const fs::path& folder, Make makeSaveables) {
    host::Application::SetPersistentDataPath(folder.string());
    const auto size = fs::file_size(folder / "save.json");
    for (auto _ : state) {
        host::Scene scene;
        scene.CreateNode("save_manager")->AddComponent<SaveManager>();
        makeSaveables(scene);
        scene.ApplicationPause(true);
    }
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    // Seconds per record: flat when the growth is linear.
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    fs::remove_all(folder);
}

void BM_KeptRecords(benchmark::State& state) {
    const fs::path folder = Folder("kept", state.range(0));
    {
        std::ofstream file(folder / "save.json");
        file << "{";
        for (long i = 0; i < state.range(0); ++i)
            file << (i > 0 ? "," : "") << "\"old_record_" << i << "\":{\"value\":" << i << "}";
        file << "}";
    }
    int count = 0;
    LoadAndSave(state, folder, [&](host::Scene& scene) {
        scene.CreateNode("counter")->AddComponent<Counter>()->count = ++count;
    });
}
BENCHMARK(BM_KeptRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UnfinishedBoards(benchmark::State& state) {
    const fs::path folder = Folder("boards", state.range(0));
    {
        std::ofstream file(folder / "save.json");
        file
            << R"({"game":{"num_stars_earned":[],"last_completed":[],"level_statuses":[],"level_save_datas":[)";
        for (long i = 0; i < state.range(0); ++i)
            file
                << (i > 0 ? "," : "")
                << R"({"placed_line_segments":[[0,0,0,1,0,2],[1,0,1,1],[2,0,2,2]],"num_moves":2,"hints":[1],"id":"level_)"
                << i << "\"}";
        file << R"(],"star_amount":0,"hint_amount":5,"num_levels_till_ad":0}})";
    }
    LoadAndSave(state, folder, [](host::Scene& scene) {
        GameManager* game = scene.CreateNode("game_manager")->AddComponent<GameManager>();
        game->GiveHints(1);  // a change, so the save writes
    });
}
BENCHMARK(BM_UnfinishedBoards)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
