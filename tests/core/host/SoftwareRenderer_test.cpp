/*
 * Checks with a table of renderer strings which ones count as drawing on the processor.
 */
#include "core/host/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using tolvane::host::isSoftwareRendererName;

TEST(SoftwareRendererTest, NamesMesasProcessorRasterizersAndNoDevice) {
    struct Case {
        std::string_view renderer;
        bool software;
    };
    // The AMD string mentions LLVM 15.0.6 just as llvmpipe does and is still a device, so LLVM in
    // the name must not decide. An empty string is not software either.
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Software Rasterizer", true},
          Case{"SWR (LLVM 12.0.0, 256 bits)", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, Case{"", false}}) {
        EXPECT_EQ(isSoftwareRendererName(c.renderer), c.software) << c.renderer;
    }
}

}  // namespace
