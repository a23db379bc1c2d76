#pragma once
// Holds the mesh that the mesh renderer on the same scene object shows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    HOP_COMPONENT(MeshFilter, Component)
  public:
    std::shared_ptr<Mesh> mesh;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
