#pragma once
// A float-to-float animation curve of keys with tangents (cubic Hermite between keys), holding its end
// values outside its key range. The default curve is the ease-in-out 3t^2 - 2t^3 from (0,0) to (1,1).
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
  public:
    Curve(); // ease-in-out
    explicit Curve(std::vector<CurveKey> keys);
    static Curve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static Curve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static Curve Constant(float value);
    float Evaluate(float t) const;
    const std::vector<CurveKey>& Keys() const { return m_Keys; }
    std::vector<CurveKey>& Keys() { return m_Keys; }
    bool operator==(const Curve& o) const;

  private:
    std::vector<CurveKey> m_Keys;
};

} // namespace engine
