#include "configurator/core/ModulePages.h"

namespace vqz::configurator {

void ModulePages::Keep(std::unique_ptr<ModulePage>& page, bool wanted, const Factory& make) {
    if (wanted && !page)
        page = make();
    else if (!wanted)
        page.reset();
}

void ModulePages::Select(int nodeIndex) {
    Keep(core_, nodeIndex == kCoreNode, makeCore_);
    Keep(adapter_, nodeIndex == kAdapterNode, makeAdapter_);
}

}  // namespace vqz::configurator
