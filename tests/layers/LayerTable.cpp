// The layers of the tree: what each folder's files may include besides the files beside them.
// A folder missing here fails the layer test until it has a row; a new include across folders
// is a new entry, made on purpose.
#include "tests/layers/LayerRules.h"

namespace vqz::test {

const LayerTable& TreeLayers() {
    static const LayerTable table = {
        {"platform", {}},
        {"common", {"platform"}},
        {"compiler", {"common", "platform"}},
        {"storage_xml", {"platform"}},
        {"adapter_service", {"storage_xml/PluginApi.h", "platform"}},
        {"qtsupport", {"common", "platform"}},

        {"ide/core", {"compiler", "qtsupport", "platform"}},
        {"ide/model", {"ide/core", "qtsupport", "platform"}},
        {"ide/canvas", {"ide/model", "ide/core", "qtsupport"}},
        {"ide/sound", {"ide/core", "platform"}},
        {"ide/ui", {"ide/canvas", "ide/model", "ide/core", "compiler", "qtsupport", "platform"}},
        {"ide", {"ide/ui", "ide/core", "compiler", "qtsupport", "common"}},

        {"viewer/core", {"qtsupport", "platform"}},
        {"viewer/sound", {"viewer/core", "platform"}},
        {"viewer/ui", {"viewer/core", "qtsupport", "platform"}},
        {"viewer", {"viewer/ui", "viewer/core", "qtsupport", "common"}},

        {"configurator/core", {"qtsupport", "platform"}},
        {"configurator/ui", {"configurator/core", "qtsupport", "platform"}},
        {"configurator", {"configurator/ui", "configurator/core", "qtsupport", "common", "platform"}},

        {"fuzz", {"compiler", "storage_xml", "common", "platform"}},
    };
    return table;
}

}  // namespace vqz::test
