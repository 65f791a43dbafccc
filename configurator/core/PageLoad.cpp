#include "configurator/core/PageLoad.h"

#include "configurator/core/CAdapterClient.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

void PageLoad::Loaded(const CAdapterClient& client, bool succeeded) {
    loadedOn_ = succeeded ? std::optional<int>(client.Connection()) : std::nullopt;
}

PageLoad::Freshness PageLoad::Check(CAdapterClient& client) const {
    const std::optional<int> now = client.OpenConnection();
    if (!now) return Freshness::Unreachable;
    return loadedOn_ == now ? Freshness::Current : Freshness::Stale;
}

void PageLoad::TellReloaded(Prompts& prompts) {
    prompts.Message(Tr("mesInfo", "Информация."),
                    Tr("mesValuesReloaded", "Значения загружены с адаптера заново: показанные прежде могли устареть. "
                                            "Проверьте их и нажмите Apply ещё раз."),
                    PromptIcon::None, PromptButtons::Ok);
}

}  // namespace vqz::configurator
