#include "engine/render/Overlay.h"

namespace engine {

namespace {
std::vector<OverlayProvider>& Providers() {
    static std::vector<OverlayProvider> p;
    return p;
}
} // namespace

void RegisterOverlayProvider(OverlayProvider provider) { Providers().push_back(std::move(provider)); }
const std::vector<OverlayProvider>& OverlayProviders() { return Providers(); }

} // namespace engine
