// Saved files that no one else can touch: unique temporaries that never follow a planted link,
// files and folders the user's alone, two writers that cannot mix, a full disk that leaves the
// old file whole, and no shared temp folder standing in for a missing per-user one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

#include "Engine/persist/Application.h"
#include "Engine/persist/AtomicWrite.h"
#include "Engine/persist/PersistentFiles.h"
#include "Engine/persist/PreferenceStore.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// lstat describes a link itself instead of what it points to. The mask drops the file type and
// keeps the permission, setuid, setgid and sticky bits, so 0100600 becomes 0600. If lstat fails,
// the zeroed struct makes the result 0 and the expectation records the failure.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Directory iteration has no defined order, so the names are sorted to let tests compare whole
// lists. Hidden files are included, which matters when looking for leftover temporaries.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFiles, APlantedLinkAtAnyOldTemporaryNameIsNotFollowed) {
    test::TempFolder folder;
    const fs::path victim = folder / "victim.txt";
    folder.Write("victim.txt", "precious");
    fs::create_directories(folder / "data");
    const fs::path target = folder / "data" / "PlayerPrefs.json";
    // The names a fixed-name writer would have used, each a link to the victim.
    for (const char* name : {"PlayerPrefs.json.tmp", ".PlayerPrefs.json.tmp", "PlayerPrefs.json~"})
        fs::create_symlink(victim, folder / "data" / name);

    std::string error;
    ASSERT_TRUE(WriteFileAtomic(target, "{\"ints\": {}}", RenameFile, error)) << error;
    // Opening any of the three links for writing would have put the JSON into victim.txt.
    EXPECT_EQ(PersistentFiles::ReadAllText(victim), "precious");
    EXPECT_EQ(PersistentFiles::ReadAllText(target), "{\"ints\": {}}");
    EXPECT_FALSE(fs::is_symlink(target));
    // Only the target joined the planted links: no temporary was left behind.
    EXPECT_EQ(Names(folder / "data").size(), 4u);
}

TEST(SafeFiles, SavedDataAndTheFoldersMadeForItAreTheUsersAlone) {
    test::TempFolder folder;
    const mode_t oldMask = ::umask(0);  // even a permissive umask gives nothing away
    const fs::path target = folder / "made" / "deeper" / "scores.json";
    ASSERT_TRUE(PersistentFiles::WriteAllText(target, "{}"));
    ::umask(oldMask);
    // With a umask of 0 no permission bits are stripped, so 0600 and 0700 must be exactly what the
    // writer asked for.
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(ModeOf(folder / "made"), 0700u);
    EXPECT_EQ(ModeOf(folder / "made" / "deeper"), 0700u);
}

TEST(SafeFiles, AFileTheUserNamedKeepsTheUsualMode) {
    test::TempFolder folder;
    // Pins the mask so the result does not depend on the environment: the usual 0666 without the
    // 022 bits is 0644.
    const mode_t oldMask = ::umask(022);
    std::string error;
    ASSERT_TRUE(atomic_write::Replace(folder / "song.json", "{}", atomic_write::kShared, error)) << error;
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder / "song.json"), 0644u);
}

TEST(SafeFiles, TwoWritersAndAReaderNeverSeeAMixedOrPartFile) {
    test::TempFolder folder;
    const fs::path target = folder / "shared.json";
    // Different letters and lengths make damage visible: writing a over b in place, for example,
    // would leave 10000 trailing b characters after the 20000 a characters.
    const std::string a(20000, 'a'), b(30000, 'b');
    // The file must exist before the reader starts, because a failed read is counted as bad.
    ASSERT_TRUE(PersistentFiles::WriteAllText(target, a));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0}, failedWrites{0};
    // Runs on two threads at once, giving 300 replacements of the same target. Failures go into an
    // atomic counter and are checked after the threads have been joined.
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 150; ++i)
            if (!PersistentFiles::WriteAllText(target, text)) ++failedWrites;
    };
    std::thread reader([&] {
        while (!stop) {
            auto text = PersistentFiles::ReadAllText(target);
            ++reads;
            if (!text || (*text != a && *text != b)) ++bad;
        }
    });
    std::thread w1(writer, a), w2(writer, b);
    w1.join();
    w2.join();
    // Set only after both writers are joined, so reading goes on through all their writes. The
    // reader loops until it sees this flag, so joining it earlier would never return.
    stop = true;
    reader.join();
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"shared.json"});
}

// The disk fills up: the process may write only a few bytes more (RLIMIT_FSIZE, as a full disk
// would stop it), so the new file cannot be written whole.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // Read first because Fill copies these limits and TearDown puts them back.
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &_saved), 0);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write call fails with an error that the code under test can report.
        _oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    }
    void Fill(rlim_t bytes) {
        rlimit small = _saved;
        // Lowers the soft limit only. An unprivileged process cannot raise its hard limit again,
        // so lowering that would make the restore fail.
        small.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        ::signal(SIGXFSZ, _oldHandler);
    }
    rlimit _saved{};
    sighandler_t _oldHandler = SIG_DFL;
};

TEST_F(FullDisk, ASaveThatDoesNotFitKeepsTheOldFileAndLeavesNoPart) {
    test::TempFolder folder;
    const fs::path target = folder / "PlayerPrefs.json";
    ASSERT_TRUE(PersistentFiles::WriteAllText(target, "old"));
    // The limit applies to the size of each file: the 3 bytes of "old" are already written, while
    // the 100000 bytes that follow cannot fit in 4096.
    Fill(4096);
    std::string error;
    EXPECT_FALSE(PersistentFiles::WriteAllText(target, std::string(100000, 'x'), &error));
    // Lifts the limit before the checks, since it covers every file the process writes, including
    // test output sent to a file. The fixture's own call at the end then sets the same values
    // again.
    TearDown();
    EXPECT_NE(error.find("PlayerPrefs.json"), std::string::npos) << error;
    // Part of the system's text for EFBIG, "File too large", which shows that the cause of the
    // failure reaches the caller.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(PersistentFiles::ReadAllText(target), "old");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"PlayerPrefs.json"});
}

// Runs with HOME and XDG_DATA_HOME as given (null: unset) and puts them back afterwards.
class UserFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // Copies the text, because the pointer from getenv may stop being valid once the
            // variable is changed. nullopt keeps an unset variable apart from one set to an empty
            // string.
            _saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : _saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
    test::TempFolder _folder;
};

TEST_F(UserFolder, IsUnderXdgDataHomeOrElseHomeAndPrivate) {
    Set("XDG_DATA_HOME", nullptr);
    Set("HOME", _folder.path().c_str());
    std::string error;
    fs::path folder = Application::UserDataFolder(error);
    EXPECT_EQ(folder, _folder / ".local/share/Tamsine/Tamsine") << error;
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(fs::is_empty(folder));  // the writability probe is gone

    // HOME is still set here, so the result shows that XDG_DATA_HOME takes precedence.
    Set("XDG_DATA_HOME", (_folder / "xdg").c_str());
    EXPECT_EQ(Application::UserDataFolder(error), _folder / "xdg/Tamsine/Tamsine");
}

TEST_F(UserFolder, AnUnusableHomeIsAnErrorNotASharedFolder) {
    _folder.Write("not-a-folder", "x");
    // The table below keeps a pointer into this string, so it has to outlive the loop.
    const std::string file = (_folder / "not-a-folder").string();
    // Each home fails at a different point: unset, not absolute, a regular file where a folder is
    // needed, and an existing folder in which the system does not allow new ones to be made.
    const struct {
        const char* home;
        const char* says;
    } cases[] = {
        {nullptr, "HOME is not set"},
        {"relative/home", "HOME is not set to an absolute path"},
        {file.c_str(), "not-a-folder"},
        {"/proc/self", "no folder for saved data"},
    };
    // XDG_DATA_HOME would be used before HOME, so it has to be unset for these cases to have an
    // effect.
    Set("XDG_DATA_HOME", nullptr);
    for (const auto& c : cases) {
        Set("HOME", c.home);
        std::string error;
        EXPECT_TRUE(Application::UserDataFolder(error).empty()) << (c.home ? c.home : "(unset)");
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SafeFiles, WithoutADataFolderAStoreRefusesToSaveAndSaysSo) {
    test::TestWorld w;
    // An empty path stands for having no data folder. Setting a value works in memory, and the
    // problem is reported when Save is called, as a single error line.
    PreferenceStore store{fs::path()};
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("no folder for saved data"), std::string::npos);
}

}  // namespace
}  // namespace engine
