#pragma once
#include <string>

namespace engine {

// The page the game runs in, when it runs in a browser (web/page.js is its other half).
class WebPage {
 public:
  // Gives the browser its turn: returns at the next animation frame (or, while the tab is
  // hidden, after a short timer, so that the game still sees it went to the background).
  // The frame loop calls it once a frame; nothing else may wait on the browser.
  static void YieldFrame();
  // Copies the user data folder to the browser's persistent storage, without waiting.
  // Calls made while a copy runs are gathered into one more copy after it.
  static void PersistUserData();
  // Offers a file of the page's file system as a download.
  static void OfferDownload(const std::string& path);
  // Opens an address in a new tab.
  static bool OpenTab(const std::string& address);
  // Marks the page with the scene shown (the body's data-scene), for tools that watch it.
  static void ShowScene(const std::string& scene);
};

}  // namespace engine
