#pragma once
// A cube of a mesh block: it loses its support only once some cube of its block has been hit.
#include "GameScene/Battle/Core/CubeEntity.h"

class MeshBlockEntity;

class MeshCubeEntity : public CubeEntity {
    HOP_COMPONENT(MeshCubeEntity, CubeEntity)
  public:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    MeshBlockEntity* meshBlock() const;
};
