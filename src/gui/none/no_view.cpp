// A build without a window: the program runs headless only.
#include "gui/view.h"

#include <cstdio>

namespace qorva {

std::unique_ptr<View> MakeView(bool) {
    return nullptr;
}

int WindowBenchmark() {
    std::printf("this build has no window\n");
    return 2;
}

} // namespace qorva
