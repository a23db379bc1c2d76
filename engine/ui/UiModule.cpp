#include "engine/ui/UiModule.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiControl.h"

namespace engine {

void RegisterUiModule(TypeRegistry& types, AssetKinds& kinds) {
    types.Add<Button>();
    types.Add<Canvas>();
    types.Add<CanvasScaler>();
    types.Add<Graphic>();
    types.Add<GraphicRaycaster>();
    types.Add<Image>();
    types.Add<RawImage>();
    types.Add<RectTransform>();
    types.Add<Slider>();
    types.Add<Text>();
    types.Add<Toggle>();
    types.Add<UiControl>();

    // Sprites are PNG image files, with an optional ".sprite.json" sidecar.
    kinds.Add(Sprite::kAssetKind, {".png"},
              [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
                  auto s = Sprite::Load(file.string());
                  if (s)
                      s->assetPath = resPath;
                  return s;
              });
    // Fonts in templates are given by name ("font": "DejaVuSans-Bold") and resolve to the one shared font of
    // that name.
    kinds.AddBuiltin(Font::kAssetKind,
                     [](const std::string& name) -> std::shared_ptr<Asset> { return Font::Named(name); });
}

} // namespace engine
