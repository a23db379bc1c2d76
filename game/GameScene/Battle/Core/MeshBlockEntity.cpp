#include "GameScene/Battle/Core/MeshBlockEntity.h"

HOP_REGISTER(MeshBlockEntity)
