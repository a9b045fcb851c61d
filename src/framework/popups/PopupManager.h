#pragma once
// PopupManager: the scene singleton that holds the popup registry by id, opens popups with their
// input values and closing callback, and keeps the open ones (most recent last) so that the back
// key closes the top one. Opening a popup does not change the drawing order; that is the popups'
// fixed order in the scene.
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pools/SingletonComponent.h"
#include "framework/popups/Popup.h"
#include "host/scene/Ref.h"

namespace Larkspur {

class PopupManager : public SingletonComponent<PopupManager> {
public:
    struct PopupInfo {
        std::string popupId;
        host::Ref<Popup> popup;
    };

    // Set up with the scene; every popup is initialised (hidden) at start-up, in list order.
    std::vector<PopupInfo> popupInfos;

    void Show(std::string_view id);
    void Show(std::string_view id, const std::vector<std::any>& inData);
    void Show(std::string_view id, const std::vector<std::any>& inData, PopupClosed popupClosed);

    // The back key: asks the top open popup to close as cancelled (if it allows the key).
    // True whenever a popup is open, so the key does nothing else meanwhile.
    bool CloseActivePopup();
    // Called by a popup that starts hiding: drops its latest entry from the open list.
    void OnPopupHiding(Popup* popup);

    // The open popups, oldest first.
    std::vector<Popup*> ActivePopups() const;
    std::vector<std::string> OpenPopupIds() const;

protected:
    void OnSingletonAwake() override;

private:
    const PopupInfo* Find(std::string_view id) const;
    std::vector<host::Ref<Popup>> activePopups_;
};

}  // namespace Larkspur
