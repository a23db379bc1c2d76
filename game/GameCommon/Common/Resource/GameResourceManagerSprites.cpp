// The sprite loaders of GameResourceManager.
#include <cstdio>

#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "engine/ui/Sprite.h"

namespace {
// Pads to two digits with the sign in front: 5 gives "05", -5 gives "-05", and 123 stays "123".
std::string D2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return buf;
}
} // namespace

// Swaps whatever extension the name has for ".png", which Load strips again before asking the
// store; the ending thus shows up in this method's own error text. A miss is logged twice, by Load
// and here.
std::shared_ptr<engine::Sprite> GameResourceManager::LoadSprite(std::string_view folderPath,
                                                                std::string_view spriteName) {
    std::string path = Join(folderPath, spriteName);
    if (path.find('.') != std::string::npos)
        path = DropLastExtension(path);
    path += ".png";
    auto sprite = Load<engine::Sprite>(path);
    if (!sprite)
        engine::LogError("LoadSprite failed! path:" + path);
    return sprite;
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadRoleIcon(int roleId) {
    // Role 1 is looked up as "Icons/PetIcons/01".
    return LoadSprite(petIconsPath, D2(roleId));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadRoleSkinIcon(int skinId) {
    return LoadSprite(skinIconsPath, D2(skinId));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadSkillIcon(int skillId) {
    // Goes straight to Load rather than LoadSprite, so a miss is logged once, with the
    // extensionless path.
    return Load<engine::Sprite>(Join(skillIconsPath, D2(skillId)));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadPropIcon(int propId) {
    // Unlike role, skin and skill ids, this number is not padded: prop 7 is "img_prop_7".
    return Load<engine::Sprite>(Join(propIconsPath, "img_prop_" + std::to_string(propId)));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadGoodsIcon(std::string_view goodsId) {
    return Load<engine::Sprite>(Join(goodsIconsPath, "img_goods_" + std::string(goodsId)));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadOtherIcon(std::string_view spriteName) {
    // An extension in spriteName is allowed because Load removes it; a name with a leading slash
    // replaces the folder.
    return Load<engine::Sprite>(Join(otherIconsPath, spriteName));
}

std::shared_ptr<engine::Sprite> GameResourceManager::LoadRankIcon(int rank) {
    // No separator stands before the number, so rank 3 is "img_rank_icon3".
    return Load<engine::Sprite>(Join(rankIconsPath, "img_rank_icon" + std::to_string(rank)));
}
