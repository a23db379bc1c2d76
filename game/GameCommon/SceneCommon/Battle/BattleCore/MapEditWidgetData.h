#pragma once
// A small record of the level-editing vocabulary: which edit entry and which kind of entity.
class MapEditWidgetData {
  public:
    int editId() const { return m_EditId; }
    void editId(int v) { m_EditId = v; }
    int entityType() const { return m_EntityType; }
    void entityType(int v) { m_EntityType = v; }

  private:
    int m_EditId = 0;
    int m_EntityType = 0;
};
