#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::hooks {

// Maps a 64-bit key (never 0) to a 32-bit value: open addressing with linear probing, so lookups done for
// every touching manifold, or every cell a listener covers, each step stay cheap. It keys the touching pairs
// (two registration serials) and the trigger grid's cells.
class KeyIndex {
  public:
    int Find(uint64_t key) const {
        if (m_Keys.empty())
            return -1;
        for (size_t i = Home(key);; i = (i + 1) & m_Mask) {
            if (m_Keys[i] == key)
                return static_cast<int>(m_Values[i]);
            if (m_Keys[i] == 0)
                return -1;
        }
    }
    void Insert(uint64_t key, uint32_t value) {
        if ((m_Count + 1) * 2 > m_Keys.size())
            Grow();
        size_t i = Home(key);
        while (m_Keys[i] != 0)
            i = (i + 1) & m_Mask;
        m_Keys[i] = key;
        m_Values[i] = value;
        ++m_Count;
    }
    void Set(uint64_t key, uint32_t value) {
        for (size_t i = Home(key); m_Keys[i] != 0; i = (i + 1) & m_Mask)
            if (m_Keys[i] == key) {
                m_Values[i] = value;
                return;
            }
    }
    void Erase(uint64_t key) {
        size_t i = Home(key);
        while (m_Keys[i] != key) {
            if (m_Keys[i] == 0)
                return;
            i = (i + 1) & m_Mask;
        }
        // Backward shift: pull later entries of the probe run into the hole.
        for (size_t j = i;;) {
            m_Keys[i] = 0;
            for (;;) {
                j = (j + 1) & m_Mask;
                if (m_Keys[j] == 0) {
                    --m_Count;
                    return;
                }
                size_t h = Home(m_Keys[j]);
                bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
                if (!stays)
                    break;
            }
            m_Keys[i] = m_Keys[j];
            m_Values[i] = m_Values[j];
            i = j;
        }
    }

  private:
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
    }
    void Grow() {
        std::vector<uint64_t> keys = std::move(m_Keys);
        std::vector<uint32_t> values = std::move(m_Values);
        size_t size = keys.empty() ? 1024 : keys.size() * 2;
        m_Keys.assign(size, 0);
        m_Values.assign(size, 0);
        m_Mask = size - 1;
        m_Count = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i])
                Insert(keys[i], values[i]);
    }
    std::vector<uint64_t> m_Keys;
    std::vector<uint32_t> m_Values;
    size_t m_Mask = 0;
    size_t m_Count = 0;
};

} // namespace engine::hooks
