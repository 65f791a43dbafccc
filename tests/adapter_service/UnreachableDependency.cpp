// A storage plug-in that needs a library the loader cannot find, as a plug-in installed
// without its own libraries does.
#include <cstdint>

extern "C" int vqz_test_dependency();

extern "C" __attribute__((visibility("default"))) std::int32_t _Init(const char*, const char*, const char*,
                                                                    const char*, std::int32_t) {
    return vqz_test_dependency();
}
