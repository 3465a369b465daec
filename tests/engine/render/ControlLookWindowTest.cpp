// A skinned button drawn by the real renderer in a window under Xvfb, untouched, held down by
// a finger and not interactable: the three pictures must differ where the button is. The test
// runs itself again inside the window (in-process, so the finger is held for exactly the frame
// it draws), saves the three frames and checks them from outside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stb/stb_image.h>

#include "bench/support/GlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/RunProgram.h"
#include "tests/support/WindowShot.h"

namespace rc {
namespace {

constexpr const char* kShotsVariable = "ROLLCOURSE_CONTROL_LOOK_SHOTS";
constexpr int kWidth = 540, kHeight = 960;
// The button, in reference pixels (1080x1920) and so in window pixels halved.
constexpr float kX0 = 340, kY0 = 860, kX1 = 740, kY1 = 1060;

// Inside the window: draws the three looks and saves each frame as NAME.png in dir.
void DrawLooks(const std::filesystem::path& dir) {
    support::GlWindow window(kWidth, kHeight);
    ASSERT_TRUE(window.error().empty()) << window.error();
    test::UiWorld w;
    InstallRenderSettings(w.engine);
    auto font = w.engine.resources().Load<FontAtlas>(FontAtlas::kDefaultResource);
    auto& gl = w.engine.AddService(std::make_unique<GlRenderer>(w.log, support::GlWindow::GetProc, font));
    ASSERT_TRUE(gl.ok());
    gl.SetDrawableSize(kWidth, kHeight);
    GameObject* canvas = w.MakeCanvas();
    w.ImageAt("Backdrop", canvas, test::Box(0, 0, 1080, 1920), false)->GetComponent<Image>()->color = Color(0.1f, 0.15f, 0.35f, 1);
    GameObject* button = w.ImageAt("Button", canvas, test::Box(kX0, kY0, kX1, kY1));
    button->GetComponent<Image>()->sprite = "Sprites/ButtonGreen";
    auto* b = button->AddComponent<Button>();
    b->onClick = {w.Bind("Pause")};
    auto* label = w.Element("Label", button, test::Placement{})->AddComponent<Text>();
    label->text = "GO";
    label->fontSize = 80;
    label->alignment = TextAlignment::MiddleCenter;
    auto shot = [&](const char* name) {
        w.Frame();
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        std::string error;
        ASSERT_TRUE(gl.ReadPixels(rgba, width, height));
        ASSERT_TRUE(PngWriter::Write((dir / (std::string(name) + ".png")).string(), width, height, rgba, error)) << error;
        window.Present();
    };
    w.Frame();
    shot("normal");
    w.input->PointerDown(0, {540, 960});
    shot("pressed");
    w.input->PointerUp(0);
    w.Frame();
    EXPECT_EQ(w.Count("Pause"), 1) << "the held button clicks on release";
    b->interactable = false;
    shot("disabled");
    EXPECT_FALSE(w.log.ContainsLevel(LogLevel::Error, "")) << "no error lines";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    test::Rgb at(int x, int y) const {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The mean brightness (0..255 a channel, summed) of a box in window pixels, top row first.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                test::Rgb c = at(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

Picture Read(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3), stbi_image_free);
    if (data) p.rgb.assign(data.get(), data.get() + static_cast<size_t>(p.width) * p.height * 3);
    return p;
}

TEST(ControlLookInAWindow, PressedAndDisabledButtonsDifferFromTheNormalOne) {
    if (const char* dir = std::getenv(kShotsVariable)) return DrawLooks(dir);

    test::TempDir dir;
    std::string command = kShotsVariable;
    command.append("=").append(test::Quote(dir.path())).append(" ").append(test::Quote(std::filesystem::read_symlink("/proc/self/exe")));
    command.append(" --gtest_filter=ControlLookInAWindow.PressedAndDisabledButtonsDifferFromTheNormalOne");
    test::WindowResult ran = test::RunCommandInWindow(command);
    if (!ran.skipReason.empty()) GTEST_SKIP() << ran.skipReason;
    ASSERT_EQ(ran.exitCode, 0) << ran.out;
    const Picture normal = Read(dir.path() / "normal.png"), pressed = Read(dir.path() / "pressed.png"),
                  disabled = Read(dir.path() / "disabled.png");
    for (const Picture* p : {&normal, &pressed, &disabled}) {
        ASSERT_EQ(p->width, kWidth) << ran.out;
        ASSERT_EQ(p->height, kHeight);
    }
    // Window pixels, top row first: the button's middle band, and a strip just inside its
    // laid-out left edge that the held button, drawn smaller, leaves to the backdrop.
    const int x0 = static_cast<int>(kX0 / 2), x1 = static_cast<int>(kX1 / 2);
    const int top = kHeight - static_cast<int>(kY1 / 2), bottom = kHeight - static_cast<int>(kY0 / 2);
    const double face = normal.Brightness(x0 + 20, top + 20, x1 - 20, bottom - 20);
    EXPECT_LT(pressed.Brightness(x0 + 20, top + 20, x1 - 20, bottom - 20), face * 0.9) << "held: darker";
    const double edge = normal.Brightness(x0 + 2, top + 40, x0 + 6, bottom - 40);
    const double backdrop = normal.Brightness(10, 10, 60, 60);
    EXPECT_GT(edge, backdrop + 60) << "the normal button reaches its laid-out edge";
    EXPECT_NEAR(pressed.Brightness(x0 + 2, top + 40, x0 + 6, bottom - 40), backdrop, 25) << "held: drawn smaller";
    const double dimmed = disabled.Brightness(x0 + 20, top + 20, x1 - 20, bottom - 20);
    EXPECT_LT(dimmed, face * 0.85) << "not interactable: dimmed";
    // The green face loses its colour towards the backdrop when dimmed.
    const test::Rgb n = normal.at((x0 + x1) / 2, top + 25), d = disabled.at((x0 + x1) / 2, top + 25);
    EXPECT_GT(n.g - n.r, d.g - d.r) << "normal " << n.r << "," << n.g << "," << n.b << " dimmed " << d.r << "," << d.g << "," << d.b;
}

} // namespace
} // namespace rc
