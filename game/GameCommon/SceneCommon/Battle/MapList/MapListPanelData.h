#pragma once
// The entries of the level list: one per level, with its unlocked look and its earned stars.
#include <memory>
#include <vector>

class MapListItemData {
  public:
    int level = 0;
    bool active = false; // selectable, unlocked look
    int star = 0;
    bool current = false; // the profile's current level, marked in the list
};

class MapListPanelData {
  public:
    std::vector<std::shared_ptr<MapListItemData>> itemDatas; // in display order; null entries are skipped
};
