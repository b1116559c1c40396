// Characters the shipped UI font (a subset) lacks, as song titles bring them: drawn from a
// system CJK font when there is one, boxes with one info line when there is none.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/ui/FallbackFont.h"
#include "Engine/ui/Font.h"
#include "Engine/ui/UIService.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(TAMSINE_ASSETS_DIR) / "Resources/Fonts/UI.otf";
// A title with two characters outside the subset, and one more to tell glyphs from boxes.
constexpr const char* kTitle = "夜樱 Night";
constexpr const char* kOther = "鬱";

std::vector<uint8_t> Pixels(const Font& font, const std::string& text) {
    auto tex = font.Render(text, 48, 0, TextLineAlign::Left, FontStyle::Normal);
    return tex ? tex->pixels : std::vector<uint8_t>{};
}

struct Fallback : ::testing::Test {
    void SetUp() override {
        shipped = LoadFontFromFile(kShipped);
        ASSERT_NE(shipped, nullptr);
        // The case only holds while the subset lacks these characters.
        ASSERT_TRUE(shipped->LacksGlyphsOf(kTitle));
        ASSERT_TRUE(shipped->LacksGlyphsOf(kOther));
        ASSERT_FALSE(shipped->LacksGlyphsOf("Tamsine 选歌 · 100%"));
    }
    TestWorld w;
    std::shared_ptr<Font> shipped;
};

TEST_F(Fallback, ATitleOutsideTheSubsetIsDrawnInTheSystemFont) {
    // Without a fallback two different missing characters draw the same box.
    ASSERT_FALSE(Pixels(*shipped, "夜").empty());
    EXPECT_EQ(Pixels(*shipped, "夜"), Pixels(*shipped, kOther));

    const std::optional<FontFace> system = FindFallbackFont();
    ASSERT_TRUE(system.has_value()) << "Tools/install-deps.sh installs fonts-noto-cjk";
    shipped->SetFallbackFile(system->file, system->index);
    const Font& face = shipped->FaceFor(kTitle);
    EXPECT_NE(&face, shipped.get());
    EXPECT_FALSE(face.LacksGlyphsOf(kTitle));
    EXPECT_NE(Pixels(*shipped, "夜"), Pixels(*shipped, kOther)) << "glyphs, not boxes";
    EXPECT_EQ(Pixels(*shipped, kTitle), Pixels(face, kTitle));
    EXPECT_GT(shipped->Measure(kTitle, 48).x, shipped->Measure("Night", 48).x);
    // Texts the subset covers stay in it.
    EXPECT_EQ(&shipped->FaceFor("Tamsine 选歌"), shipped.get());
    EXPECT_EQ(w.CountLog("characters it lacks come from"), 1);
}

TEST_F(Fallback, WithoutOneTheBoxesStayAndOneInfoLineSaysSo) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        int errors;  // a file that cannot be opened is an error too
    };
    for (const Case& c :
         {Case{"none found", {}, 0}, Case{"not a font", kShipped.parent_path() / "nothing.ttc", 1}}) {
        SCOPED_TRACE(c.name);
        shipped->SetFallbackFile(c.file);
        const std::vector<uint8_t> boxes = Pixels(*shipped, kTitle);
        EXPECT_FALSE(boxes.empty());
        EXPECT_EQ(Pixels(*shipped, kTitle), boxes);
        EXPECT_EQ(&shipped->FaceFor(kTitle), shipped.get());
        EXPECT_EQ(w.CountLog("show as boxes"), 1);
        EXPECT_EQ(static_cast<int>(w.Errors().size()), c.errors);
        w.ClearLogs();
    }
}

TEST(FallbackFontSearch, TakesTheFirstCandidateThatExists) {
    const std::filesystem::path missing = "/nonexistent/font.ttc";
    EXPECT_FALSE(FindFallbackFont({{missing, 0}}).has_value());
    const auto found = FindFallbackFont({{missing, 3}, {kShipped, 0}, {kShipped, 1}});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->file, kShipped);
    EXPECT_EQ(found->index, 0);
}

TEST(FallbackFontSearch, TheBootedUiFontFallsBackForSongTitles) {
    TestWorld w(Booted{TAMSINE_ASSETS_DIR, false});
    const std::shared_ptr<Font>& font = w->Get<UIService>().defaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(&font->FaceFor(kTitle), font.get());
}

}  // namespace
}  // namespace engine::test
