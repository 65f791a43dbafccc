#pragma once
// Which connection a page's values came from. A page sends only values that the service sent
// on the connection its request goes over, or that the user set since; values of a load that
// failed, or of a connection that has since been replaced (the service was restarted), are not
// sent: the page loads again first.
#include <optional>

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class CAdapterClient;

class PageLoad {
public:
    // After a load: whether it succeeded, on the client's present connection.
    void Loaded(const CAdapterClient& client, bool succeeded);
    bool Succeeded() const { return loadedOn_.has_value(); }

    enum class Freshness {
        Current,      // loaded on the connection that the request goes over: may be sent
        Stale,        // not loaded, or loaded on a connection that is gone: to be loaded again
        Unreachable,  // no connection could be made (the box was shown): nothing to do
    };
    // Before Apply: connects afresh when the service dropped the connection that was open, and
    // tells whether the values shown may be sent over the connection the request will go over.
    Freshness Check(CAdapterClient& client) const;
    // After a load that Apply made in place of sending: tells the user to look at the values
    // and apply again.
    static void TellReloaded(Prompts& prompts);

    // Before Apply: true when the values shown may be sent now. Otherwise nothing is to be sent;
    // when the service can be reached, load() loads the page again (into `reloaded`) and the
    // user is told to look at the values and apply again.
    template <typename Values, typename Load>
    bool ReadyToSend(CAdapterClient& client, Prompts& prompts, Load load, std::optional<Values>& reloaded) const {
        switch (Check(client)) {
        case Freshness::Current: return true;
        case Freshness::Stale:
            reloaded = load();
            if (reloaded->loaded) TellReloaded(prompts);
            return false;
        case Freshness::Unreachable: break;
        }
        return false;
    }

private:
    std::optional<int> loadedOn_;
};

}  // namespace vqz::configurator
