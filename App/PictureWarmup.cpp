/*
 * Reads and decodes a scene's PNG files ahead of their first drawing, then hands the pixels to
 * textures the scene has loaded. Start launches Run on a thread, which finds the picture names in
 * the scene file and fills _pictures. Install joins that thread before touching the list, so the
 * list needs no lock. A step that fails costs only the head start.
 */
#include "App/PictureWarmup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/assets/ResourceStore.h"
#include "Engine/core/Log.h"
#include "Engine/core/ReadStream.h"
#include "Engine/persist/JsonText.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/TextureLoader.h"

namespace app {

namespace {

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Gives nothing when the file is missing, malformed or lists no scene, which leaves the warm-up
// with no pictures.
std::optional<std::string> FirstOfBuildList(const std::filesystem::path& assets) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(assets / "Scenes" / "BuildList.json", bytes)) return std::nullopt;
    engine::Json doc;
    std::string error;
    if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), doc,
                           error, true))
        return std::nullopt;
    auto list = doc.is_object() ? doc.find("scenes") : doc.end();
    // The order matters: the end test guards the dereference, and the empty test guards front().
    if (list == doc.end() || !list->is_array() || list->empty() || !list->front().is_string())
        return std::nullopt;
    return list->front().get<std::string>();
}

}  // namespace

std::vector<std::string> PicturesNamedIn(const std::string& sceneText, const std::filesystem::path& assets) {
    std::vector<std::string> found;
    // Pairs up quotes instead of parsing JSON, so keys are tried as well as values; the check for
    // a file on disk weeds out what is no picture.
    for (size_t at = sceneText.find('"'); at != std::string::npos;) {
        const size_t end = sceneText.find('"', at + 1);
        if (end == std::string::npos) break;
        const std::string s = sceneText.substr(at + 1, end - at - 1);
        // Cheap tests come before the disk lookup. A leading slash must go because joining an
        // absolute path would discard the assets folder.
        const bool plain = !s.empty() && s.find_first_of("\\:.") == std::string::npos && s.front() != '/';
        std::error_code ec;
        if (plain && std::find(found.begin(), found.end(), s) == found.end() &&
            std::filesystem::is_regular_file(assets / "Resources" / (s + ".png"), ec))
            found.push_back(s);
        at = sceneText.find('"', end + 1);
    }
    return found;
}

std::vector<std::string> PicturesOfFirstScene(const std::filesystem::path& assets,
                                              const std::optional<std::string>& scene) {
    const std::optional<std::string> name = scene ? scene : FirstOfBuildList(assets);
    std::vector<uint8_t> text;
    if (!name || !ReadFile(assets / "Scenes" / (*name + ".scene.json"), text)) return {};
    return PicturesNamedIn(std::string(text.begin(), text.end()), assets);
}

PictureWarmup::~PictureWarmup() {
    // Destroying a thread that is still joinable would terminate the program.
    if (_thread.joinable()) _thread.join();
}

void PictureWarmup::Start(std::filesystem::path assets, std::optional<std::string> scene) {
    // A second call before Install does nothing. The thread owns its copies of both arguments, but
    // uses this object through its pointer.
    if (_thread.joinable()) return;
    try {
        _thread =
            std::thread([this, assets = std::move(assets), scene = std::move(scene)] { Run(assets, scene); });
    } catch (const std::system_error&) {
        // No thread: the pictures are decoded when first drawn, as without the warm-up.
    }
}

void PictureWarmup::Run(const std::filesystem::path& assets, const std::optional<std::string>& scene) {
    // A picture that cannot be decoded here is decoded again when drawn, and told about then.
    std::vector<engine::LogRecord> unused;
    // Log records from this thread go to the local list, so the hold has to be lifted before the
    // function returns.
    engine::Debug::HoldOnThisThread(&unused);
    for (std::string& path : PicturesOfFirstScene(assets, scene)) {
        Picture p;
        p.path = std::move(path);
        if (ReadFile(assets / "Resources" / (p.path + ".png"), p.bytes) &&
            engine::DecodePicture(p.bytes, p.width, p.height, p.pixels))
            _pictures.push_back(std::move(p));
    }
    engine::Debug::HoldOnThisThread(nullptr);
}

int PictureWarmup::Install(engine::ResourceStore& store) {
    if (!_thread.joinable()) return 0;
    // After the join the pictures belong to the calling thread. A repeated call finds nothing
    // joinable and returns 0.
    _thread.join();
    int given = 0;
    for (Picture& p : _pictures) {
        // Only a picture the scene itself loaded: loading one here would only hold it longer.
        const std::shared_ptr<engine::Sprite> sprite = store.FindLoaded<engine::Sprite>(p.path);
        if (!sprite) continue;
        const std::shared_ptr<engine::Texture>& tex = sprite->texture;
        // Skips textures that already have pixels, cannot be decoded again or differ in size from
        // the decoded picture.
        if (!tex || tex->hasPixels() || !tex->redecode || tex->width != p.width || tex->height != p.height)
            continue;
        auto stream = store.Open("Resources/" + p.path + ".png");
        if (!stream || engine::ReadAll(*stream) != p.bytes) continue;
        tex->pixels = std::move(p.pixels);
        ++given;
    }
    // Frees the file bytes and any pixels that no texture took.
    _pictures.clear();
    return given;
}

}  // namespace app
