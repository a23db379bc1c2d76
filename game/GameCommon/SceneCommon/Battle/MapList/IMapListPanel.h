#pragma once
// The receiver of the level list's choices (the level list display).
class MapListItem;

class IMapListPanel {
  public:
    virtual ~IMapListPanel() = default;
    virtual void OnSelectItem(MapListItem* item) = 0;
    virtual void OnClickGoBack() = 0;
};
