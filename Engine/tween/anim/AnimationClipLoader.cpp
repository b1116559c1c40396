/*
 * Turns JSON text into an AnimationClip, or into one error message that names the place of the
 * fault. ParseAnimationClip parses the text and hands the root to a ClipReader, which goes down
 * through tracks, keys and events and builds up the path, such as tracks[0].keys[1].time, as it
 * goes. Each step returns false at a fault, and that travels straight up, so the first message is
 * the one reported and the half-built clip is dropped with the reader.
 */
#include "Engine/tween/anim/AnimationClipLoader.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
using Json = nlohmann::json;

// Builds the clip, stopping at the first fault; nothing here throws (every access is checked
// against the value's type first).
class ClipReader {
public:
    ClipReader(std::string name, const SpriteResolver& sprites) : _sprites(sprites) {
        _clip.name = std::move(name);
    }

    bool Read(const Json& root) {
        if (!root.is_object()) return Fail("", "the clip must be a JSON object");
        if (!OnlyKeys(root, "", {"length", "tracks", "events"})) return false;
        // A missing length leaves 0, and so does a written 0; Normalise then takes the latest key
        // or event time for both.
        if (root.contains("length") && !Time(root["length"], "length", _clip.length)) return false;
        if (root.contains("tracks")) {
            const Json& tracks = root["tracks"];
            if (!tracks.is_array()) return Fail("tracks", "must be a list");
            for (size_t i = 0; i < tracks.size(); ++i)
                if (!Track(tracks[i], "tracks[" + std::to_string(i) + "]")) return false;
        }
        if (root.contains("events")) {
            const Json& events = root["events"];
            if (!events.is_array()) return Fail("events", "must be a list");
            for (size_t i = 0; i < events.size(); ++i)
                if (!Event(events[i], "events[" + std::to_string(i) + "]")) return false;
        }
        // Comes last because the derived length depends on both tracks and events, which may be
        // listed in any order.
        _clip.Normalise();
        return true;
    }

    AnimationClip& clip() { return _clip; }
    const std::string& error() const { return _error; }

private:
    // Returns false in every case, so that a caller can record the fault and leave in one
    // statement. An empty `where` stands for the root and is left out of the message.
    bool Fail(const std::string& where, const std::string& what) {
        _error = "Animation clip \"" + _clip.name + "\": " + (where.empty() ? what : where + ": " + what);
        return false;
    }

    // Compares each member of the object with the allowed names, so a misspelt optional member is
    // refused instead of being silently ignored.
    bool OnlyKeys(const Json& obj, const std::string& where,
                  std::initializer_list<std::string_view> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed)
                known = known || it.key() == a;
            if (!known) return Fail(where, "unknown member \"" + it.key() + "\"");
        }
        return true;
    }

    bool Time(const Json& v, const std::string& where, float& out) {
        if (!v.is_number()) return Fail(where, "must be a number of seconds");
        out = v.get<float>();
        // Written as a negated test so that NaN, for which each comparison is false, is refused as
        // well. `out` has been overwritten by then, which does no harm because a fault discards
        // the whole clip.
        if (!(out >= 0)) return Fail(where, "must not be negative");
        return true;
    }

    bool Track(const Json& t, const std::string& where) {
        if (!t.is_object()) return Fail(where, "must be an object");
        if (!OnlyKeys(t, where, {"property", "path", "interpolation", "keys"})) return false;
        ClipTrack track;
        if (!t.contains("property") || !t["property"].is_string())
            return Fail(where, "needs a \"property\" name");
        // The property is settled before the keys are read, since it decides whether a key holds a
        // sprite path or numbers, and how many.
        auto property = ClipPropertyFromName(t["property"].get<std::string>());
        if (!property) return Fail(where, "unknown property \"" + t["property"].get<std::string>() + "\"");
        track.property = *property;
        if (t.contains("path")) {
            if (!t["path"].is_string()) return Fail(where + ".path", "must be a string");
            track.path = t["path"].get<std::string>();
        }
        if (t.contains("interpolation")) {
            const Json& mode = t["interpolation"];
            // No type check is needed first: a JSON value that is not a string equals neither word
            // and ends in the error below.
            if (mode == "step")
                track.stepped = true;
            else if (mode != "linear")
                return Fail(where + ".interpolation", "must be \"linear\" or \"step\"");
        }
        // Refusing an empty list keeps the promise of ClipTrack that a track has at least one key.
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            return Fail(where, "needs a list of \"keys\" with at least one key");
        const Json& keys = t["keys"];
        for (size_t i = 0; i < keys.size(); ++i) {
            ClipKey key;
            if (!Key(keys[i], where + ".keys[" + std::to_string(i) + "]", track.property, key)) return false;
            track.keys.push_back(std::move(key));
        }
        _clip.tracks.push_back(std::move(track));
        return true;
    }

    bool Key(const Json& k, const std::string& where, ClipProperty property, ClipKey& key) {
        if (!k.is_object()) return Fail(where, "must be an object");
        const bool isSprite = property == ClipProperty::Sprite;
        // The allowed member depends on the property, so a "value" on a sprite key, or a "sprite"
        // on a number key, is reported as unknown.
        if (!OnlyKeys(k, where, {"time", isSprite ? "sprite" : "value"})) return false;
        if (!k.contains("time")) return Fail(where, "needs a \"time\"");
        if (!Time(k["time"], where + ".time", key.time)) return false;
        if (isSprite) {
            if (!k.contains("sprite") || !k["sprite"].is_string())
                return Fail(where, "needs a \"sprite\" path");
            key.sprite = k["sprite"].get<std::string>();
            // Without a resolver spriteAsset stays empty, and AnimationPlayer::ApplyPose then
            // leaves the renderer's sprite as it is.
            if (_sprites) {
                key.spriteAsset = _sprites(key.sprite);
                if (!key.spriteAsset) return Fail(where, "sprite \"" + key.sprite + "\" not found");
            }
            return true;
        }
        const int width = ClipPropertyWidth(property);
        if (!k.contains("value")) return Fail(where, "needs a \"value\"");
        const Json& v = k["value"];
        const std::string need =
            width == 1 ? "must be a number" : "must be a list of " + std::to_string(width) + " numbers";
        // A single number is written bare, not as a list of one: alpha takes 0.5, and [0.5] is an
        // error. It goes into the first entry, where ApplyPose looks for it.
        if (width == 1) {
            if (!v.is_number()) return Fail(where + ".value", need);
            key.value[0] = v.get<float>();
            return true;
        }
        // The count must match exactly, so a colour given as three numbers is an error and gets no
        // assumed alpha.
        if (!v.is_array() || static_cast<int>(v.size()) != width) return Fail(where + ".value", need);
        for (int i = 0; i < width; ++i) {
            if (!v[static_cast<size_t>(i)].is_number()) return Fail(where + ".value", need);
            key.value[static_cast<size_t>(i)] = v[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }

    bool Event(const Json& e, const std::string& where) {
        if (!e.is_object()) return Fail(where, "must be an object");
        if (!OnlyKeys(e, where, {"time", "method"})) return false;
        ClipEvent event;
        if (!e.contains("time")) return Fail(where, "needs a \"time\"");
        if (!Time(e["time"], where + ".time", event.time)) return false;
        // An empty name is refused along with a missing one. Whether a component takes the method
        // is not checked here; that shows when the event fires.
        if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty())
            return Fail(where, "needs a \"method\" name");
        event.method = e["method"].get<std::string>();
        _clip.events.push_back(std::move(event));
        return true;
    }

    // A reference, not a copy, so the resolver must outlive the reader. ParseAnimationClip keeps
    // to this by holding the reader as a local.
    const SpriteResolver& _sprites;
    AnimationClip _clip;
    std::string _error;
};
}  // namespace

AnimationClipLoad ParseAnimationClip(std::string_view json, std::string name, const SpriteResolver& sprites) {
    AnimationClipLoad result;
    // With exceptions turned off, malformed text yields a discarded value, which is tested below
    // before anything reads it.
    Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    ClipReader reader(std::move(name), sprites);
    if (root.is_discarded()) {
        // The name was moved into the reader above, so the message has to take it from there.
        result.error = "Animation clip \"" + reader.clip().name + "\": not valid JSON";
        return result;
    }
    if (!reader.Read(root)) {
        result.error = reader.error();
        return result;
    }
    // Moves the clip out of the reader, which must not be used for it afterwards.
    result.clip = std::make_shared<AnimationClip>(std::move(reader.clip()));
    return result;
}

AnimationClipLoad LoadAnimationClip(ReadStream& stream, std::string name, const SpriteResolver& sprites) {
    std::vector<uint8_t> bytes = ReadAll(stream);
    // The view points into `bytes`, which has to live until parsing is done. The clip holds its
    // own strings, so nothing refers to the buffer after the return.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseAnimationClip(text, std::move(name), sprites);
}

}  // namespace engine
