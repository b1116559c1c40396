// Whether a machine shows a GPU, judged from its device folder (here a made-up one).
#include <gtest/gtest.h>

#include <string>

#include "Engine/platform/sdl/RendererChoice.h"
#include "Tests/testkit/TempFolder.h"

namespace engine {
namespace {

TEST(RendererChoice, AGpuIsADrmNodeOrNvidiasControlDevice) {
    struct Case {
        std::string name;
        std::string file;  // made under the device folder; empty for none
        bool gpu;
    };
    const Case cases[] = {
        {"no dri folder", "", false},
        {"a render node", "dri/renderD128", true},
        {"a display card", "dri/card0", true},
        {"NVIDIA's own driver", "nvidiactl", true},
        {"an unrelated dri entry", "dri/by-path", false},
        {"other devices only", "snd/controlC0", false},
    };
    for (const Case& c : cases) {
        test::TempFolder dev;
        if (!c.file.empty()) dev.Write(c.file, "");
        EXPECT_EQ(HasGpuDevice(dev.path()), c.gpu) << c.name;
    }
}

}  // namespace
}  // namespace engine
