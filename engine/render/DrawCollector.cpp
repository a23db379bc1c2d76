/*
 * Puts each draw into the batch of its mesh and material, opening one in the opaque or transparent
 * list when the pair is new.
 */
#include "engine/render/DrawCollector.h"

#include "engine/render/Material.h"

namespace engine {

void DrawCollector::Add(const Mesh& mesh, const Material& material, const Mat4& model, Color color) {
    Key k{&mesh, &material};
    // A run of draws with the same pair skips the hash lookup.
    if (!(m_LastBatch && k == m_LastKey)) {
        auto it = m_Index.find(k);
        std::vector<DrawBatch>& list = material.transparent ? m_Pass.transparent : m_Pass.opaque;
        if (it == m_Index.end()) {
            DrawBatch b;
            b.mesh = &mesh;
            b.material = &material;
            if (m_Spare && !m_Spare->empty()) {
                b.instances = std::move(m_Spare->back());
                m_Spare->pop_back();
            }
            list.push_back(std::move(b));
            it = m_Index.emplace(k, std::make_pair(material.transparent, list.size() - 1)).first;
        }
        // The index map holds positions because push_back may move the batches; this pointer is
        // therefore taken again after each push.
        m_LastKey = k;
        m_LastBatch = &list[it->second.second];
    }
    m_LastBatch->instances.push_back({model, color});
}

} // namespace engine
