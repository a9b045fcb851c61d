/*
 * Opens popups by id and keeps those it opened in activePopups_, newest last, which is the one the
 * back action reaches. A popup is listed only once its own Show has accepted, and its Hide calls
 * OnPopupHiding to take it off, so closing it directly also keeps the list right.
 */
#include "framework/popups/PopupManager.h"

#include <utility>

#include "host/platform/Log.h"

namespace Larkspur {

void PopupManager::OnSingletonAwake() {
    activePopups_.clear();
    for (const PopupInfo& info : popupInfos) {
        if (Popup* popup = info.popup.Get())
            popup->Initialize();
        else
            host::Log::Error("[PopupController] Popup with id " + info.popupId + " has no popup set");
    }
}

const PopupManager::PopupInfo* PopupManager::Find(std::string_view id) const {
    // With duplicate ids the first entry wins.
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return &info;
    return nullptr;
}

void PopupManager::Show(std::string_view id) {
    Show(id, {}, nullptr);
}

void PopupManager::Show(std::string_view id, const std::vector<std::any>& inData) {
    Show(id, inData, nullptr);
}

void PopupManager::Show(std::string_view id, const std::vector<std::any>& inData, PopupClosed popupClosed) {
    const PopupInfo* info = Find(id);
    Popup* popup = info != nullptr ? info->popup.Get() : nullptr;
    if (popup == nullptr) {
        host::Log::Error("[PopupController] Popup with id " + std::string(id) + " does not exist");
        return;
    }
    // A popup that is not hidden refuses silently; its earlier data and callback stay.
    if (popup->Show(inData, std::move(popupClosed))) activePopups_.emplace_back(popup);
}

bool PopupManager::CloseActivePopup() {
    // Dropping destroyed popups first ensures that the last entry is live when it is dereferenced
    // below.
    std::erase_if(activePopups_, [](const host::Ref<Popup>& p) { return !p; });
    if (activePopups_.empty()) return false;
    Popup* top = activePopups_.back().Get();
    // A popup that refuses the back action still yields true, so the caller sees it as handled and
    // popups underneath stay open. Hide removes the entry from the list before it returns.
    if (top->CanAndroidBackClosePopup()) top->Hide(true);
    return true;
}

void PopupManager::OnPopupHiding(Popup* popup) {
    // Counts down from the newest entry; the test before the decrement ends the loop at zero
    // without wrapping. A popup that is not listed changes nothing.
    for (size_t i = activePopups_.size(); i-- > 0;) {
        if (activePopups_[i] == popup) {
            activePopups_.erase(activePopups_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::vector<Popup*> PopupManager::ActivePopups() const {
    std::vector<Popup*> out;
    for (const auto& p : activePopups_)
        if (Popup* popup = p.Get()) out.push_back(popup);
    return out;
}

std::vector<std::string> PopupManager::OpenPopupIds() const {
    std::vector<std::string> out;
    for (Popup* popup : ActivePopups()) {
        for (const PopupInfo& info : popupInfos) {
            // Stops at the first match, so a popup registered under two ids is reported once.
            if (info.popup == popup) {
                out.push_back(info.popupId);
                break;
            }
        }
    }
    return out;
}

}  // namespace Larkspur
