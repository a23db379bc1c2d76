/*
 * Counts the active children first and places them in a second pass, since the total width must be
 * known before the first cell gets its position. Arrange reads the child list afresh on every run,
 * so a child that is switched on or off moves the later ones at the next run. The rectangle's own
 * height is set last, from the row count.
 */
#include "GameCommon/Common/View/UI/ChildGrid.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(ChildGrid)

void ChildGrid::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("columns", columns);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
}

void ChildGrid::Arrange() {
    // At least one column, because cols is a divisor below; a columns value of 0 or less gives a
    // single column.
    const int cols = std::max(1, columns);
    int count = 0;
    for (engine::Transform* t : GetTransform().Children())
        if (t->Owner().ActiveSelf())
            ++count;
    // Rounds up: 5 children in 4 columns give (5 + 3) / 4 = 2 rows, and no children give 0.
    const int rows = (count + cols - 1) / cols;
    const int inFirstRow = std::min(count, cols);
    // A row narrower than the grid (three stars, the last row) is centred like the full ones.
    const float width =
        static_cast<float>(inFirstRow) * cellSize.x + static_cast<float>(inFirstRow - 1) * spacing.x;
    const float height =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    engine::RectTransform* own = Get<engine::RectTransform>();
    int i = 0;
    for (engine::Transform* t : GetTransform().Children()) {
        if (!t->Owner().ActiveSelf())
            continue;
        auto* rt = t->Owner().Get<engine::RectTransform>();
        if (!rt)
            continue;
        const int r = i / cols, c = i % cols;
        ++i;
        rt->SetAnchors(engine::Vec2(0.5f, 1), engine::Vec2(0.5f, 1));
        rt->SetPivot(engine::Vec2(0.5f, 0.5f));
        rt->SetSizeDelta(cellSize);
        // Cell centres, measured from the top centre. Three cells of 200 with spacing 20 are 640
        // wide, so x is -220, 0 and 220; y is -100 in the first row and -320 in the second.
        const float x = -width * 0.5f + cellSize.x * 0.5f + static_cast<float>(c) * (cellSize.x + spacing.x);
        const float y = -cellSize.y * 0.5f - static_cast<float>(r) * (cellSize.y + spacing.y);
        rt->SetAnchoredPosition(engine::Vec2(x, y));
    }
    if (own && rows > 0)
        own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}
