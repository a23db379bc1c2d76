/*
 * Registers MeshBlockEntity with the engine and adds no behaviour here.
 */
#include "GameScene/Battle/Core/MeshBlockEntity.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(MeshBlockEntity)
