// The libFuzzer program of one target, named by GUNWORKS_FUZZ_TARGET when it is built (fuzz_NAME).
#include <cstdio>
#include <cstdlib>

#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const gunworks::fuzz::Target* target = [] {
        const gunworks::fuzz::Target* t = gunworks::fuzz::FindTarget(GUNWORKS_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "fuzz: no target named %s\n", GUNWORKS_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    return target->run(data, size);
}
