#pragma once
// Gathers the draws of one camera pass into instanced batches: draws that share a mesh and a material become
// instances of one batch.
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class DrawCollector {
  public:
    // `spare` lends emptied instance storage from earlier frames, so steady frames do not allocate.
    explicit DrawCollector(CameraPass& pass, std::vector<std::vector<DrawInstance>>* spare = nullptr)
        : m_Pass(pass), m_Spare(spare) {}
    void Add(const Mesh& mesh, const Material& material, const Mat4& model, Color color = Color::White());
    const CameraPass& Pass() const { return m_Pass; }

  private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };
    CameraPass& m_Pass;
    std::vector<std::vector<DrawInstance>>* m_Spare;
    std::unordered_map<Key, std::pair<bool, size_t>, KeyHash> m_Index; // (transparent, batch index)
    Key m_LastKey{nullptr, nullptr};
    DrawBatch* m_LastBatch = nullptr;
};

} // namespace engine
