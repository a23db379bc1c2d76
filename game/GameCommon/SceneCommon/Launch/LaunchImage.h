/*
 * Pairs a splash picture with its display time and tells the engine's reflection how to load, copy
 * and dump the pair, so that components can hold lists of them as template fields.
 */
#pragma once
// One splash image of the launch screen and how long it stays fully shown.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/reflect/Field.h"
#include "engine/ui/Sprite.h"

struct LaunchImage {
    std::shared_ptr<engine::Sprite> sprite;
    float showTime = 1;
};

// Template form: {"sprite": "<resource path>", "showTime": seconds}.
template <> struct engine::FieldTypeOf<LaunchImage> : engine::FieldType {
    // A key that is absent leaves its member untouched, so an entry with only a sprite keeps the
    // showTime of 1. The first value that fails to load stops the entry.
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& img = *static_cast<LaunchImage*>(f);
        if (!v.is_object()) {
            ctx.error = "expected {\"sprite\": path, \"showTime\": seconds}";
            return false;
        }
        static const FieldTypeOf<std::shared_ptr<Sprite>> spriteType;
        static const FieldTypeOf<float> timeType;
        if (v.contains("sprite") && !spriteType.Load(&img.sprite, v["sprite"], ctx))
            return false;
        if (v.contains("showTime") && !timeType.Load(&img.showTime, v["showTime"], ctx))
            return false;
        return true;
    }
    // The copy shares the Sprite through its shared_ptr; the picture itself is not duplicated.
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<LaunchImage*>(d) = *static_cast<const LaunchImage*>(s);
    }
    void Dump(const void* f, const DumpContext&, Json& out) const override {
        const auto& img = *static_cast<const LaunchImage*>(f);
        out = Json::object();
        // Writes the asset path, or JSON null without a sprite, under the same keys that Load
        // reads.
        out["sprite"] = img.sprite ? Json(img.sprite->assetPath) : Json();
        out["showTime"] = img.showTime;
    }
};
