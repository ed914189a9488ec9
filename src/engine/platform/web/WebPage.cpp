#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_ASYNC_JS(void, NubboYieldFrame, (), {
  await new Promise(function(wakeUp) { Module['nubboNextFrame'](wakeUp); });
});

EM_JS(void, NubboPersistUserData, (), { Module['nubboPersist'](); });

EM_JS(void, NubboOfferDownload, (const char* path), { Module['nubboDownload'](UTF8ToString(path)); });

EM_JS(int, NubboOpenTab, (const char* address), {
  // No handle back to the game's page for the opened one.
  window.open(UTF8ToString(address), '_blank', 'noopener');
  return 1;
});

EM_JS(void, NubboShowScene, (const char* scene), {
  var name = UTF8ToString(scene);
  if (document.body.dataset.scene !== name) document.body.dataset.scene = name;
});

}  // namespace

void WebPage::YieldFrame() { NubboYieldFrame(); }

void WebPage::PersistUserData() { NubboPersistUserData(); }

void WebPage::OfferDownload(const std::string& path) { NubboOfferDownload(path.c_str()); }

void WebPage::ShowScene(const std::string& scene) { NubboShowScene(scene.c_str()); }

bool WebPage::OpenTab(const std::string& address) { return !address.empty() && NubboOpenTab(address.c_str()) != 0; }

}  // namespace engine
