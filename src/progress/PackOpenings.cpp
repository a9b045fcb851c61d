/*
 * Reports each star-locked pack once, when the player's stars first open it. The ids already dealt
 * with are loaded on creation and saved as one list. Every rise in stars sweeps GameManager's
 * catalogue for open packs missing from that list, adds them and tells the listeners. Without an
 * earlier record, Start makes one silent sweep first.
 */
#include "progress/PackOpenings.h"

#include <algorithm>

#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "host/services/Json.h"
#include "levels/BundleInfo.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

void PackOpenings::OnSingletonAwake() {
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Register(this);
        host::JsonNode record = SaveManager::Instance()->LoadSave(*this);
        hadRecord_ = record.IsObject();
        // Entries that are not strings, and repeated ids, are dropped.
        for (const host::JsonNode& id : record["announced"].AsArray())
            if (id.IsString() && !IsAnnounced(id.AsString())) announced_.push_back(id.AsString());
    }
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->RegisterEventHandler(
            GameEventManager::EventId_StarsIncreased, EventHandler(this, &PackOpenings::OnStarsIncreased));
        isEventHandlerRegistered_ = true;
    }
}

void PackOpenings::Start() {
    // The catalogue and the stars are in by now; packs already open in an older save are old news.
    if (!hadRecord_) Sweep(false);
}

void PackOpenings::OnDestroy() {
    if (isEventHandlerRegistered_ && GameEventManager::Exists())
        GameEventManager::Instance()->UnRegisterEventHandler(
            GameEventManager::EventId_StarsIncreased, EventHandler(this, &PackOpenings::OnStarsIncreased));
    isEventHandlerRegistered_ = false;
}

void PackOpenings::OnStarsIncreased(const std::string&, const EventData&) {
    Sweep(true);
}

void PackOpenings::Sweep(bool tell) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (game == nullptr) return;
    for (BundleInfo& bundle : game->BundleInfos())
        for (PackInfo& pack : bundle.PackInfos()) {
            // A pack that asks for no stars is open from the beginning, so there is no opening to
            // tell.
            if (pack.unlockType != PackUnlockType::Stars || pack.unlockStarsAmount <= 0) continue;
            if (game->IsPackLocked(pack) || IsAnnounced(pack.packId)) continue;
            // Noted before the listeners hear of it, so a sweep set off by one of them would not
            // tell the same pack again.
            announced_.push_back(pack.packId);
            SaveManager::RecordChanged();
            if (tell) OnPackOpened.Invoke(pack);
        }
}

bool PackOpenings::IsAnnounced(const std::string& packId) const {
    return std::find(announced_.begin(), announced_.end(), packId) != announced_.end();
}

SaveMap PackOpenings::Save() {
    SaveList ids(announced_.begin(), announced_.end());
    return SaveMap{{"announced", std::move(ids)}};
}

}  // namespace Larkspur::Tanglewire
