/*
 * Hands the address to the page, which refuses an empty one.
 */
#include "engine/platform/web/BrowserTab.h"

#include "engine/platform/web/WebPage.h"

namespace engine {

bool BrowserTab::Open(const std::string& address) { return WebPage::OpenTab(address); }

}  // namespace engine
