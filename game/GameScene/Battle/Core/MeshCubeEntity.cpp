/*
 * A hit on one cube sets a flag on its block, which the block's other mesh cubes read each frame
 * before they may release.
 */
#include "GameScene/Battle/Core/MeshCubeEntity.h"

#include "GameScene/Battle/Core/MeshBlockEntity.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(MeshCubeEntity)

MeshBlockEntity* MeshCubeEntity::meshBlock() const {
    return dynamic_cast<MeshBlockEntity*>(m_Block.Get());
}

void MeshCubeEntity::OnFirstFrame() {
    CubeEntity::OnFirstFrame();
    engine::Ref<MeshCubeEntity> self(this);
    m_OnBehit = [self] {
        if (MeshCubeEntity* c = self.Get())
            if (MeshBlockEntity* b = c->meshBlock())
                b->someChildBeHit = true;
    };
}

void MeshCubeEntity::OnFrame() {
    MeshBlockEntity* b = meshBlock();
    // A cube without a mesh block skips the wait and depends on ShouldRelease alone.
    if ((!b || b->someChildBeHit) && ShouldRelease())
        Release(*m_Rigidbody);
}
