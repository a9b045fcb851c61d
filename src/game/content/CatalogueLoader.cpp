/*
 * Turns the catalogue's JSON text into bundles, packs and level references, refusing bad entries
 * one at a time. Load reads the text and hands it to Parse, which checks the outer shape and gives
 * the bundle list to a Reader. The Reader walks bundles, then packs, then level paths; each step
 * returns nothing for an entry it has logged and refused, and the caller goes on with the next.
 * The Reader also remembers pack ids, so an id is unique across the whole catalogue.
 */
#include "game/content/CatalogueLoader.h"

#include <cctype>
#include <optional>
#include <set>

#include "framework/text/Strings.h"
#include "host/platform/Log.h"
#include "host/services/Json.h"

namespace Larkspur::Tanglewire {

namespace {

// A bundle has no id of its own: its string-table id comes from its English name, "First
// Threads" -> "first_threads".
std::string TextId(const std::string& name) {
    // Each run of other characters becomes one underscore, and none is kept at either end: "Mia's
    // Knots!" gives "mia_s_knots". A name without letters or digits gives an empty id.
    std::string id;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!id.empty() && id.back() != '_')
            id += '_';
    }
    while (!id.empty() && id.back() == '_') id.pop_back();
    return id;
}

void Skip(const std::string& entry, const std::string& why) {
    host::Log::Warning("[CatalogueLoader] Skipping " + entry + ": " + why);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The list under `key`; a missing key is an empty list, anything but an array is refused.
std::optional<std::vector<host::JsonNode>> ListAt(const host::JsonNode& object, std::string_view key) {
    if (!object.Has(key)) return std::vector<host::JsonNode>{};
    host::JsonNode value = object[key];
    if (!value.IsArray()) return std::nullopt;
    return value.AsArray();
}

class Reader {
public:
    // The index passed on is the position in the JSON array, counted from 0 and including skipped
    // entries, so a warning's number can be looked up in the catalogue.
    std::vector<BundleInfo> Bundles(const std::vector<host::JsonNode>& entries) {
        std::vector<BundleInfo> bundles;
        for (size_t i = 0; i < entries.size(); ++i)
            if (std::optional<BundleInfo> bundle = ReadBundle(entries[i], i))
                bundles.push_back(std::move(*bundle));
        return bundles;
    }

private:
    std::optional<BundleInfo> ReadBundle(const host::JsonNode& entry, size_t index) {
        std::string where = "bundle " + std::to_string(index);
        if (!entry.IsObject()) {
            Skip(where, "it is not a JSON object");
            return std::nullopt;
        }
        if (entry.Has("name")) where += " " + Quoted(entry["name"].AsString());
        std::optional<std::vector<host::JsonNode>> packs = ListAt(entry, "packs");
        if (!packs) {
            Skip(where, "\"packs\" is not an array");
            return std::nullopt;
        }
        BundleInfo bundle;
        // "First Threads" is looked up as "bundle.first_threads.name", with the catalogue's own
        // name as the fallback. Renaming a bundle in the catalogue therefore changes its
        // string-table key too.
        bundle.bundleName =
            Strings::GetOr("bundle." + TextId(entry["name"].AsString()) + ".name", entry["name"].AsString());
        bundle.itemStyle = entry["item_style"].AsString();
        // A refused pack costs the bundle only that pack; a bundle left with no packs is still
        // returned.
        for (size_t i = 0; i < packs->size(); ++i)
            if (std::optional<PackInfo> pack =
                    ReadPack((*packs)[i], "pack " + std::to_string(i) + " of " + where))
                bundle.packInfos.push_back(std::move(*pack));
        return bundle;
    }

    std::optional<PackInfo> ReadPack(const host::JsonNode& entry, std::string where) {
        if (!entry.IsObject()) {
            Skip(where, "it is not a JSON object");
            return std::nullopt;
        }
        std::string id = entry["id"].AsString();
        // From here on warnings name the pack by id: "pack 0 of bundle 1" becomes "pack "knots" of
        // bundle 1". The first " of " is the one after the pack's index, so a bundle name that
        // contains " of " is kept whole.
        if (!id.empty()) where = "pack " + Quoted(id) + where.substr(where.find(" of "));
        if (id.empty()) {
            Skip(where, "it has no id");
            return std::nullopt;
        }
        // The id keys the pack's save records, which are written without escaping.
        if (id.find_first_of("\"\\") != std::string::npos) {
            Skip(where, "its id holds a quote or a backslash");
            return std::nullopt;
        }
        // The insert both tests and claims the id, so the first pack in catalogue order keeps it.
        // It is claimed before the levels are checked.
        if (!packIds_.insert(id).second) {
            Skip(where, "another pack already has this id");
            return std::nullopt;
        }
        std::optional<std::vector<host::JsonNode>> levels = ListAt(entry, "levels");
        if (!levels) {
            Skip(where, "\"levels\" is not an array");
            return std::nullopt;
        }
        PackInfo pack;
        pack.packId = id;
        // Shipped packs are named in the string table; a pack of one's own keeps its catalogue texts.
        pack.packName = Strings::GetOr("pack." + id + ".name", entry["name"].AsString());
        pack.packDescription = Strings::GetOr("pack." + id + ".description", entry["description"].AsString());
        pack.unlockType = static_cast<PackUnlockType>(entry["unlock_type"].AsInt());
        pack.unlockStarsAmount = entry["unlock_stars"].AsInt();
        for (size_t i = 0; i < levels->size(); ++i) {
            const host::JsonNode& level = (*levels)[i];
            // Anything but a string becomes an empty path, so both cases share the one warning
            // below. The pack keeps its other levels in their order.
            std::string path = level.IsString() ? level.AsString() : std::string();
            if (path.empty()) {
                Skip("level " + std::to_string(i) + " of " + where, "it is not a level file path");
                continue;
            }
            pack.levelFiles.push_back(host::TextAsset::FromResource(path));
        }
        return pack;
    }

    // Ids accepted so far, over all bundles this Reader has read.
    std::set<std::string> packIds_;
};

}  // namespace

std::vector<BundleInfo> CatalogueLoader::Load(std::string_view relativePath) {
    std::optional<std::string> text = host::Resources::LoadText(relativePath);
    if (!text) {
        host::Log::Error("[CatalogueLoader] Cannot read the catalogue " + std::string(relativePath));
        return {};
    }
    return Parse(*text, relativePath);
}

std::vector<BundleInfo> CatalogueLoader::Parse(std::string_view text, std::string_view sourceName) {
    host::JsonNode json = host::JsonNode::Parse(text);
    std::optional<std::vector<host::JsonNode>> bundles;
    // ListAt takes a missing key for an empty list, which suits packs and levels but not the root.
    // The Has test leaves `bundles` unset instead, so a catalogue without the key is reported as
    // an error.
    if (json.IsObject() && json.Has("bundles")) bundles = ListAt(json, "bundles");
    if (!bundles) {
        host::Log::Error("[CatalogueLoader] The catalogue " + std::string(sourceName) +
                         " is not a JSON object with a \"bundles\" array");
        return {};
    }
    // A fresh Reader for each call starts with no ids claimed, so parsing the same catalogue twice
    // gives no duplicate warnings.
    return Reader().Bundles(*bundles);
}

}  // namespace Larkspur::Tanglewire
