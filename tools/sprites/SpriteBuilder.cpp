// Builds the pictures made from SVG sources: the UI sprites (assets/Art/UI/<name>.svg becomes
// assets/Resources/UI/Sprites/<name>.png, and its .sprite.json where the source asks for one) and the
// browser page's icons (assets/Art/Web/<name>.svg becomes engine/platform/web/page/icons/<name>.png). Files
// in those folders that no source makes any more are removed. --sheet FILE also writes the review sheet of
// the UI sprites.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tools/sprites/SpriteArt.h"

namespace fs = std::filesystem;

namespace {
// Compares whole contents first, so an unchanged file is neither rewritten nor reported. A missing
// file leaves the stream failed, so even empty bytes are then written rather than matching the
// empty old text.
bool WriteIfChanged(const fs::path& p, const std::string& bytes) {
    std::ifstream in(p, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && old == bytes)
        return true;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    std::printf("wrote %s\n", p.string().c_str());
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv) {
    fs::path root = HOPPING_SOURCE_DIR;
    std::string sheet;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test and ends in the usage message
        // with exit code 2; build failures return 1.
        if (a == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else {
            std::fprintf(stderr, "usage: SpriteBuilder [--root SOURCE_DIR] [--sheet FILE.png]\n");
            return 2;
        }
    }
    const fs::path fonts = root / "assets/Fonts";
    std::vector<spriteart::Sprite> sprites; // the UI sprites, for the review sheet
    bool ok = true;
    for (const spriteart::SpriteSet& set : spriteart::kSpriteSets) {
        const fs::path art = root / set.art, out = root / set.outRoot;
        std::set<fs::path> made;
        bool setOk = true;
        for (const std::string& source : spriteart::ListSources(art)) {
            spriteart::Sprite s;
            std::string error;
            if (!spriteart::BuildSprite(art, fonts, source, s, error, set.prefix)) {
                std::fprintf(stderr, "SpriteBuilder: %s\n", error.c_str());
                setOk = false;
                // A bad source doesn't stop the run: the rest are still built, and the set is only
                // marked as failed.
                continue;
            }
            const fs::path png = out / fs::u8path(s.resource + ".png");
            const auto bytes = spriteart::EncodePng(s.image);
            // Unlike &&, &= still calls the writer after an earlier failure.
            setOk &= WriteIfChanged(png, std::string(bytes.begin(), bytes.end()));
            made.insert(png);
            if (!s.sidecar.empty()) {
                // += appends to the file name, giving Panel.png.sprite.json, where / would start a
                // new path component.
                fs::path side = png;
                side += ".sprite.json";
                setOk &= WriteIfChanged(side, s.sidecar);
                made.insert(side);
            }
            // The size and the box of visible pixels, to check margins and centring at a glance.
            int x0 = s.image.width, y0 = s.image.height, x1 = -1, y1 = -1;
            // Alpha of 8 or less counts as invisible, so faint edges don't widen the box. A 64 x
            // 64 picture with nothing visible keeps the start values and prints x 64..-1.
            for (int y = 0; y < s.image.height; ++y)
                for (int x = 0; x < s.image.width; ++x)
                    if (s.image.rgba[(static_cast<size_t>(y) * s.image.width + x) * 4 + 3] > 8) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            std::printf("%-28s %4d x %-4d visible x %d..%d y %d..%d%s\n", s.resource.c_str(), s.image.width,
                        s.image.height, x0, x1, y0, y1, s.sidecar.empty() ? "" : " (sidecar)");
            // Comparing addresses works because the loop variable is a reference into kSpriteSets.
            // Moving s is the last use of it, after the line above has printed its fields.
            if (&set == &spriteart::kSpriteSets[0])
                sprites.push_back(std::move(s));
        }
        const fs::path owned = out / set.prefix;
        // Clean-up needs a fully successful set: a failed source is absent from made, so its
        // earlier picture would be deleted as stale. Paths match by spelling, which holds because
        // both sides are built from the same out and prefix.
        if (setOk && fs::is_directory(owned))
            for (const auto& e : fs::recursive_directory_iterator(owned))
                if (e.is_regular_file() && !made.count(e.path())) {
                    std::printf("removed %s\n", e.path().string().c_str());
                    fs::remove(e.path());
                }
        ok &= setOk;
    }
    // The sheet path is used as given, not placed under root, and the sheet shows only the UI
    // sprites that were built.
    if (!sheet.empty()) {
        const auto bytes = spriteart::EncodePng(spriteart::ContactSheet(sprites, fonts));
        std::ofstream out(sheet, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ok &= static_cast<bool>(out);
    }
    std::printf("%zu sprites\n", sprites.size());
    return ok ? 0 : 1;
}
