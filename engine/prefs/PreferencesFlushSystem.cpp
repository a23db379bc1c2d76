#include "engine/prefs/PreferencesFlushSystem.h"

#include "engine/prefs/PreferencesStore.h"

namespace engine {

void PreferencesFlushSystem::OnEndOfFrame(Scene&) {
    PreferencesStore::FlushAll();
}

// Flushed on pause and on resume alike: a paused phone app may be killed without further notice.
void PreferencesFlushSystem::OnAppPaused(Scene&, bool) {
    PreferencesStore::FlushAll();
}

} // namespace engine
