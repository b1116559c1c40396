// A test panel drawn headless and written to a PNG: a backdrop image, a button with a label and
// the HUD's score text in Chinese. The file is there to be looked at; the checks below make
// sure it shows what it should.
#include <gtest/gtest.h>

#include <iostream>

#include "Engine/ui/Text.h"
#include "Tests/ui/TestRaster.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

std::shared_ptr<Sprite> RoundedPanelSprite() {
    // A 32 x 32 white square with a darker 4-pixel frame, sliced by 8-pixel borders.
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 32;
    tex->pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool frame = x < 4 || y < 4 || x >= 28 || y >= 28;
            uint8_t* p = &tex->pixels[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = frame ? 150 : 255;
            p[3] = 255;
        }
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rectWidth = s->rectHeight = 32;
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 8;
    return s;
}

int CountNear(const Pixels& px, Rect area, const uint8_t rgb[3], int tolerance) {
    int n = 0;
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
            const uint8_t* p = px.At(x, y);
            if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                std::abs(p[2] - rgb[2]) <= tolerance)
                ++n;
        }
    return n;
}

TEST(Screenshot, PanelWithImageButtonAndHudText) {
    auto font = TestFont();
    if (!font) GTEST_SKIP() << "no font with CJK glyphs on this machine";
    // Half the reference resolution: the canvas scales by 0.5 and text rasters at half size.
    UiScene s(540, 960);
    s.ui().SetDefaultFont(font);

    Image* backdrop = s.AddImage("Backdrop", 540, 960, 900, 700, nullptr, Color(0.2f, 0.45f, 0.8f, 1));
    backdrop->sprite = RoundedPanelSprite();
    backdrop->type = Image::Type::Sliced;
    backdrop->pixelsPerUnitMultiplier = 0.25f;  // borders four times their pixel size

    GameObject* score = s.Add("ScoreText", 450, 550, 800, 120, backdrop->gameObject());
    auto* scoreText = score->AddComponent<Text>();
    scoreText->text = "Bug正在瑟瑟发抖！: 7";
    scoreText->fontSize = 64;
    scoreText->alignment = TextAnchor::MiddleCenter;
    scoreText->SetColor(Color(1, 1, 1, 1));

    Button* button = s.AddButton("HitBtn", 450, 220, 420, 160, backdrop->gameObject());
    button->GetComponent<Image>()->SetColor(Color(0.95f, 0.6f, 0.15f, 1));
    GameObject* label = s.AddFull("Label", button->gameObject());
    auto* labelText = label->AddComponent<Text>();
    labelText->text = "打击";
    labelText->fontSize = 72;
    labelText->alignment = TextAnchor::MiddleCenter;
    labelText->SetColor(Color(0.15f, 0.1f, 0.05f, 1));

    s.Frame();
    DrawList list;
    list.width = 540;
    list.height = 960;
    list.clearColor = Color(0.1f, 0.1f, 0.12f, 1);
    s.ui().AppendTo(list);
    Pixels px = Rasterize(list);
    auto path = std::filesystem::path(TAMSINE_UI_TEST_OUTPUT_DIR) / "ui_panel.png";
    ASSERT_TRUE(SavePng(px, path)) << path;
    std::cout << "screenshot: " << path << "\n";

    // On screen (half the canvas): the backdrop spans 45..495 x 305..655, the score text's rect
    // 70..470 x 550..610 and the button 165..375 x 375..455.
    // The backdrop between the text and the button is its colour.
    const uint8_t blue[3] = {51, 115, 204};
    EXPECT_EQ(CountNear(px, {100, 470, 340, 40}, blue, 2), 340 * 40);
    // Its frame is the sprite's darker border, tinted: 8 pixels wide at this scale.
    const uint8_t frame[3] = {30, 68, 120};
    EXPECT_GT(CountNear(px, {46, 350, 6, 250}, frame, 3), 6 * 250 - 20);
    // The button face beside its label.
    const uint8_t orange[3] = {242, 153, 38};
    EXPECT_EQ(CountNear(px, {170, 380, 20, 70}, orange, 2), 20 * 70);
    // The score text: white glyph pixels inside its line, and none between it and the button.
    const uint8_t white[3] = {255, 255, 255};
    EXPECT_GT(CountNear(px, {70, 550, 400, 60}, white, 40), 800);
    EXPECT_EQ(CountNear(px, {70, 465, 400, 80}, white, 40), 0);
    // The label's dark glyphs on the button.
    const uint8_t dark[3] = {38, 26, 13};
    EXPECT_GT(CountNear(px, {200, 380, 140, 70}, dark, 40), 300);
}

}  // namespace
}  // namespace engine::test
