#pragma once
// A program context on the test platform whose disk services are the real DOS disk over
// drive A (an image or directory) and a scratch start directory as drive C.

#include <string>

#include "disk/dos_disk.h"
#include "foundation/context.h"
#include "support/fat_fixture.h"
#include "support/test_platform.h"

namespace tabry::test {

inline const std::string StandardLogo = [] {
    std::string logo;
    for (int i = 1; i <= 47; ++i) logo += "LOGO LINE " + std::to_string(i) + "\r\n";
    return logo;
}();

struct CatalogueRig {
    explicit CatalogueRig(const std::string& driveA, int labelSize = 2)
        : disk({{'A', driveA}, {'B', ""}, {'C', start.Path()}}, 'C') {
        start.Write("WIDELOGO.TXT", StandardLogo);
        ctx.state.menu.labelSize = LabelSizeOf(labelSize);
        ctx.state.menu.labelWidth = labelSize <= 2 ? 57 : labelSize == 3 ? 66 : 80;
    }
    tabry::Screen& Screen() { return ctx.screen; }
    std::vector<std::string> Names() const { return ctx.catalogue.fileNames; }

    TestPlatform tp;
    ScratchDir start;
    DosDisk disk;
    Platform platform{tp.display, tp.keyboard, tp.clock, tp.speaker, disk, tp.printer, tp.system};
    Context ctx{platform};
};

}  // namespace tabry::test
