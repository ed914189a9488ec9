/*
 * Bridges C++ to JavaScript: the static methods pass their arguments to small embedded functions,
 * which call hooks on Module or the browser directly. The page must install those hooks before the
 * first call.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

namespace engine {

namespace {

// Suspends the C++ caller until the page calls wakeUp, which resolves the promise.
EM_ASYNC_JS(void, PageYieldFrame, (), {
  await new Promise(function(wakeUp) { Module['pageNextFrame'](wakeUp); });
});

EM_JS(void, PagePersistUserData, (), { Module['pagePersist'](); });

EM_JS(void, PageOfferDownload, (const char* path), { Module['pageDownload'](UTF8ToString(path)); });

// With noopener, window.open returns null even on success, so 1 says only that the call was made.
EM_JS(int, PageOpenTab, (const char* address), {
  // No handle back to the game's page for the opened one.
  window.open(UTF8ToString(address), '_blank', 'noopener');
  return 1;
});

// Writes only on a change, so repeated calls leave the attribute untouched.
EM_JS(void, PageShowScene, (const char* scene), {
  var name = UTF8ToString(scene);
  if (document.body.dataset.scene !== name) document.body.dataset.scene = name;
});

}  // namespace

void WebPage::YieldFrame() { PageYieldFrame(); }

void WebPage::PersistUserData() { PagePersistUserData(); }

void WebPage::OfferDownload(const std::string& path) { PageOfferDownload(path.c_str()); }

void WebPage::ShowScene(const std::string& scene) { PageShowScene(scene.c_str()); }

bool WebPage::OpenTab(const std::string& address) { return !address.empty() && PageOpenTab(address.c_str()) != 0; }

}  // namespace engine
