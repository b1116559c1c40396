// A song chosen from the list and analysed on the worker: its analysis is kept in the cache beside
// the frame loop, and a cache that cannot keep it is reported once, on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Library/PlaySession.h"
#include "Library/SongLibrary.h"
#include "Tests/analysis/TestAudioFiles.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

using namespace tamsine::testaudio;

// What the cache callbacks saw. The store callback fills on and text from the worker, so a test
// reads them only once preparing() has ended; the other three come from the warning callback.
struct Kept {
    std::thread::id on;
    std::string text;
    int warnings = 0;
    std::string warned;
    std::thread::id warnedOn;
};

// An ASSERT that fails in here leaves only this helper. The calling test runs on, and its own
// checks then meet an unfilled Kept.
void ChooseAndWait(engine::test::TestWorld& w, const std::filesystem::path& folder, Kept& kept,
                   std::string storeError) {
    auto& library = w->Get<SongLibrary>();
    library.Scan({folder});
    // At most 20000 waits of at least 1 ms, so a stuck worker fails the test after some 20 s
    // instead of hanging it.
    for (int i = 0; i < 20000 && library.scanning(); ++i) {
        library.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Picks up what the worker handed over between the last poll and its end.
    library.Poll();
    const int index = library.IndexOf((folder / "beat.wav").string());
    ASSERT_GT(index, 0);
    PlaySession& session = w->Get<PlaySession>();
    // The lookup always misses, which forces a real analysis. The store callback answers with an
    // error text, empty for success, and the last callback receives that error.
    session.SetAnalysisCache({[](const std::filesystem::path&) { return std::optional<std::string>(); },
                              [&kept, storeError](const std::filesystem::path&, const std::string& text) {
                                  kept.on = std::this_thread::get_id();
                                  kept.text = text;
                                  return storeError;
                              },
                              [&kept](const std::string& error) {
                                  ++kept.warnings;
                                  kept.warned = error;
                                  kept.warnedOn = std::this_thread::get_id();
                              }});
    ASSERT_TRUE(session.Choose(static_cast<size_t>(index))) << session.error();
    for (int i = 0; i < 20000 && session.preparing(); ++i) {
        // Frames have to keep running while the worker prepares the song, as they do in the game.
        w.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(session.ready()) << session.error();
}

TEST(PlaySession, KeepsANewAnalysisOnTheWorker) {
    TempFolder folder;
    ASSERT_TRUE(WriteSong(folder / "beat.wav", kWav16, 44100, 1, 20.0, Groove(SteadyBeats(120.0, 20.0))));
    engine::test::TestWorld w;
    Kept kept;
    ChooseAndWait(w, folder.Path(), kept, "");
    EXPECT_NE(kept.on, std::this_thread::get_id());
    // This also proves that the store callback ran: an untouched Kept holds an id that differs
    // from this thread's too, but no text.
    EXPECT_NE(kept.text.find("\"beats\""), std::string::npos);
    EXPECT_EQ(kept.warnings, 0);
}

TEST(PlaySession, ACacheThatCannotKeepItIsReportedOnceOnTheMainThread) {
    TempFolder folder;
    ASSERT_TRUE(WriteSong(folder / "beat.wav", kWav16, 44100, 1, 20.0, Groove(SteadyBeats(120.0, 20.0))));
    engine::test::TestWorld w;
    Kept kept;
    ChooseAndWait(w, folder.Path(), kept, "the disk is full");
    EXPECT_EQ(kept.warnings, 1);
    EXPECT_EQ(kept.warned, "the disk is full");
    EXPECT_EQ(kept.warnedOn, std::this_thread::get_id());
    // Failing to keep the analysis costs only the cache entry; the song can still be played.
    EXPECT_TRUE(w->Get<PlaySession>().ready());
}

}  // namespace
}  // namespace game::test
