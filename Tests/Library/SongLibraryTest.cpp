// The song list: a scan on a worker that fills the list as it goes, tags or file names, greyed
// entries with their reasons, dropped files, and files that vanish.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Engine/audio/AudioTags.h"
#include "Engine/persist/UserFolders.h"
#include "Library/SongLibrary.h"
#include "Tests/Library/SongFiles.h"
#include "Tests/testkit/TempFolder.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

// Polls until the worker is done, as frames would.
void PollToTheEnd(SongLibrary& lib) {
    // While the worker scans, only the body polls. After that the condition itself polls and keeps
    // the loop going as long as Poll returns true, so late results are still drained. The pass
    // limit turns a stuck scan into a failed check instead of a hang.
    for (int i = 0; i < 20000 && (lib.scanning() || lib.Poll()); ++i) {
        lib.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    lib.Poll();
}

// Returns the first match, or null. The pointer leads into the library's own list, so use it
// before the next poll, scan or added file can change that list.
const SongEntry* ByTitle(const SongLibrary& lib, const std::string& title) {
    for (const SongEntry& e : lib.entries())
        if (e.title == title) return &e;
    return nullptr;
}

TEST(SongLibrary, StartsWithTheBuiltInSongAlone) {
    SongLibrary lib;
    ASSERT_EQ(lib.entries().size(), 1u);
    EXPECT_TRUE(lib.entries()[0].builtIn);
    EXPECT_TRUE(lib.entries()[0].playable());
    EXPECT_EQ(lib.entries()[0].key, kBuiltInSongKey);
    // The built-in song answers to the empty path and sits at index 0, which is why files found
    // later are expected at index 1 or above.
    EXPECT_EQ(lib.IndexOf(""), 0);
}

TEST(SongLibrary, ScanFindsSongsWithTagsLengthsAndKeysAndGreysTheRest) {
    TempFolder songs, more;
    ASSERT_TRUE(WriteToneWav(songs / "tagged.wav", 2.0, "Morning Bells", "The Testers"));
    // A subfolder, an upper-case extension and no tags: the scan has to go down into folders,
    // ignore case and fall back to the file name without its extension as the title.
    ASSERT_TRUE(WriteToneWav(songs / "sub/untagged one.WAV", 1.0));
    songs.Write("broken.mp3", "this is no audio at all");
    songs.Write("notes.txt", "not a song file name");
    ASSERT_TRUE(WriteToneWav(more / "second.wav", 0.5));

    SongLibrary lib;
    // The last folder does not exist; it must neither stop the scan nor add an entry.
    lib.Scan({songs.path(), more.path(), songs / "missing-folder"});
    PollToTheEnd(lib);

    ASSERT_EQ(lib.entries().size(), 5u);  // built-in + 4 song-named files; the .txt is not listed
    const SongEntry* tagged = ByTitle(lib, "Morning Bells");
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->artist, "The Testers");
    EXPECT_NEAR(tagged->lengthSeconds, 2.0, 1e-3);
    EXPECT_TRUE(tagged->playable());
    EXPECT_FALSE(tagged->key.empty());

    const SongEntry* plain = ByTitle(lib, "untagged one");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->artist, "");
    EXPECT_NEAR(plain->lengthSeconds, 1.0, 1e-3);
    EXPECT_NE(plain->key, tagged->key);

    const SongEntry* broken = ByTitle(lib, "broken");
    ASSERT_NE(broken, nullptr);
    // A file with a song's extension but no audio inside stays in the list with its reason, unlike
    // the .txt, which is left out.
    EXPECT_EQ(broken->state, SongState::Unplayable);
    EXPECT_NE(broken->reason.find("not audio"), std::string::npos) << broken->reason;
    EXPECT_NE(ByTitle(lib, "second"), nullptr);
}

TEST(SongLibrary, AVanishedFileIsGreyedWhenLookedAtAgain) {
    TempFolder songs;
    ASSERT_TRUE(WriteToneWav(songs / "here.wav", 0.5));
    SongLibrary lib;
    lib.Scan({songs.path()});
    PollToTheEnd(lib);
    const int i = lib.IndexOf((songs / "here.wav").string());
    ASSERT_GT(i, 0);
    EXPECT_TRUE(lib.Recheck(static_cast<size_t>(i)));
    fs::remove(songs / "here.wav");
    // Recheck looks at the disk again and updates the entry in place, so the same index now gives
    // the greyed song.
    EXPECT_FALSE(lib.Recheck(static_cast<size_t>(i)));
    EXPECT_EQ(lib.At(static_cast<size_t>(i))->state, SongState::Unplayable);
    EXPECT_EQ(lib.At(static_cast<size_t>(i))->reason, "the file is gone");
}

TEST(SongLibrary, DroppedFilesJoinTheListAndSurviveARescan) {
    TempFolder songs, elsewhere;
    ASSERT_TRUE(WriteToneWav(elsewhere / "dropped.wav", 0.5, "Dropped In"));
    SongLibrary lib;
    // No scan and no poll is involved: the tags and the key are there as soon as AddFile returns.
    const int i = lib.AddFile(elsewhere / "dropped.wav");
    ASSERT_EQ(i, 1);
    EXPECT_EQ(lib.At(1)->title, "Dropped In");
    EXPECT_FALSE(lib.At(1)->key.empty());
    EXPECT_EQ(lib.AddFile(elsewhere / "dropped.wav"), 1);  // once only
    // A file that is not there is listed greyed, not refused silently.
    const int gone = lib.AddFile(elsewhere / "never.wav");
    EXPECT_EQ(lib.At(static_cast<size_t>(gone))->state, SongState::Unplayable);
    // Scans a different, empty folder, so the dropped song can only still be listed because a scan
    // keeps added files. It is looked up by path, as its index may have changed.
    lib.Scan({songs.path()});
    PollToTheEnd(lib);
    EXPECT_GE(lib.IndexOf((elsewhere / "dropped.wav").string()), 1);
}

TEST(SongLibrary, TenThousandFilesAreScannedBehindThePolls) {
    TempFolder songs;
    constexpr int kFiles = 10000;
    for (int i = 0; i < kFiles; ++i)
        songs.Write("f" + std::to_string(i) + ".ogg", "x");
    SongLibrary lib;
    lib.Scan({songs.path()});
    PollToTheEnd(lib);
    ASSERT_EQ(lib.entries().size(), static_cast<size_t>(kFiles + 1));
    // Starts at 1 to skip the built-in song. Each file holds a single letter, so all of them must
    // end up greyed rather than missing.
    for (size_t i = 1; i < lib.entries().size(); ++i)
        ASSERT_EQ(lib.entries()[i].state, SongState::Unplayable);
}

TEST(SongLibrary, ANewScanMidWayReplacesTheFirstOnesFiles) {
    TempFolder first, second;
    for (int i = 0; i < 3000; ++i)
        first.Write("f" + std::to_string(i) + ".flac", "x");
    ASSERT_TRUE(WriteToneWav(second / "only.wav", 0.25));
    SongLibrary lib;
    lib.Scan({first.path()});
    // This poll may already bring some of the first folder's files into the list; the second scan
    // has to clear those as well as stop the worker.
    lib.Poll();
    lib.Scan({second.path()});  // stops the first worker wherever it is
    PollToTheEnd(lib);
    // The built-in song and the one file of the second folder; anything more would be left over
    // from the first scan.
    ASSERT_EQ(lib.entries().size(), 2u);
    EXPECT_EQ(lib.entries()[1].title, "only");
}

TEST(AudioTags, TellsMissingFilesFromNonAudioAndKnowsSongExtensions) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(engine::ReadAudioTags(dir / "nothing.wav", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // Starting with the letters RIFF is not enough to pass as audio.
    dir.Write("text.wav", "RIFF but not really");
    EXPECT_FALSE(engine::ReadAudioTags(dir / "text.wav", error));
    EXPECT_NE(error.find("not audio"), std::string::npos) << error;
    for (const char* ok : {"a.wav", "b.FLAC", "c.ogg", "d.opus", "e.mp3", "f.oga"})
        EXPECT_TRUE(engine::HasSongExtension(ok)) << ok;
    // Only the last extension counts, so "c.wav.bak" is no song, and the match must be whole, so
    // "mp3x" does not pass as "mp3".
    for (const char* no : {"a.txt", "b", "c.wav.bak", ".mp3x"})
        EXPECT_FALSE(engine::HasSongExtension(no)) << no;
}

TEST(UserFolders, MusicFolderLineIsReadWithHomeExpanded) {
    using engine::UserFolders::ParseMusicDirLine;
    // The home folder is passed in, so the result does not depend on the machine. The comment and
    // the desktop line must be skipped to reach the music line.
    const std::string text = "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    EXPECT_EQ(ParseMusicDirLine(text, "/home/ann"), fs::path("/home/ann/Musik"));
    EXPECT_EQ(ParseMusicDirLine("XDG_MUSIC_DIR=\"/srv/music\"\n", "/home/ann"), fs::path("/srv/music"));
    // A path that is neither absolute nor under $HOME is refused with an empty result, just like a
    // text without a music line.
    EXPECT_FALSE(ParseMusicDirLine("XDG_MUSIC_DIR=\"relative\"\n", "/home/ann"));
    EXPECT_FALSE(ParseMusicDirLine("XDG_VIDEOS_DIR=\"$HOME/V\"\n", "/home/ann"));
}

}  // namespace
}  // namespace game::test
