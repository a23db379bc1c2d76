/*
 * Keeps one program-wide list of overlay providers, each removable by the id its registration
 * returned.
 */
#include "engine/render/Overlay.h"

namespace engine {

namespace {
struct Registry {
    std::vector<OverlayProvider> providers;
    std::vector<int> ids;
    int nextId = 1;
};
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

int RegisterOverlayProvider(OverlayProvider provider) {
    R().providers.push_back(std::move(provider));
    R().ids.push_back(R().nextId);
    return R().nextId++;
}

// An unknown id changes nothing.
void UnregisterOverlayProvider(int id) {
    Registry& r = R();
    for (size_t i = 0; i < r.ids.size(); ++i)
        if (r.ids[i] == id) {
            // providers[i] belongs to ids[i], so both lose the same index; erasing in place keeps
            // the others in registration order.
            r.ids.erase(r.ids.begin() + static_cast<long>(i));
            r.providers.erase(r.providers.begin() + static_cast<long>(i));
            return;
        }
}

const std::vector<OverlayProvider>& OverlayProviders() {
    return R().providers;
}

} // namespace engine
