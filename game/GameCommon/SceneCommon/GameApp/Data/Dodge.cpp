/*
 * Keeps a boolean as an integer preference; the setter does not flush the store itself.
 */
#include "GameCommon/SceneCommon/GameApp/Data/Dodge.h"

#include "engine/prefs/PreferencesStore.h"

bool Dodge::loginNew() {
    return engine::PreferencesStore::Current().GetInt(loginNewKey, 0) > 0;
}

void Dodge::loginNew(bool value) {
    engine::PreferencesStore::Current().SetInt(loginNewKey, value ? 1 : 0);
}
