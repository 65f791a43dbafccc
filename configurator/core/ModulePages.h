#pragma once
// The pages of the module tree: at most one page per module, built when its node is selected
// and destroyed when another node is.
#include <functional>
#include <memory>

namespace vqz::configurator {

class ModulePage {
public:
    virtual ~ModulePage() = default;
};

class ModulePages {
public:
    using Factory = std::function<std::unique_ptr<ModulePage>()>;
    static constexpr int kCoreNode = 0;
    static constexpr int kAdapterNode = 1;

    ModulePages(Factory makeCore, Factory makeAdapter)
        : makeCore_(std::move(makeCore)), makeAdapter_(std::move(makeAdapter)) {}

    // The selection moved to the node with this index: the core page is built before the
    // adapter page is destroyed, and a page that exists is kept.
    void Select(int nodeIndex);

    ModulePage* Core() const { return core_.get(); }
    ModulePage* Adapter() const { return adapter_.get(); }

private:
    static void Keep(std::unique_ptr<ModulePage>& page, bool wanted, const Factory& make);

    Factory makeCore_;
    Factory makeAdapter_;
    std::unique_ptr<ModulePage> core_;
    std::unique_ptr<ModulePage> adapter_;
};

}  // namespace vqz::configurator
