// In the page the browser is the desktop's opener: a link opens in a new tab, and only http and
// https addresses are let through, as on desktop.
#include <emscripten.h>

#include "host/platform/LinkOpener.h"
#include "host/platform/Log.h"

// clang-format off
EM_JS(void, tw_web_open_link, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// clang-format on

namespace host {

void OpenLinkOnDesktop(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("[LinkOpener] Refused to open a link that is not an http or https address: " + url);
        return;
    }
    tw_web_open_link(url.c_str());
}

}  // namespace host
