#pragma once

namespace engine {

class AudioBackend;
class Clock;
class DisplayControl;
class GameServices;
class InputSource;
class KeyValueStore;
class RecordingService;
class RenderBackend;
class Resources;
class WebBrowser;

// What the platform lends a world. The windowed and headless backends fill it
// differently; a null renderer means nothing is drawn. None is owned here.
struct Services {
  Clock* clock = nullptr;            // required
  InputSource* input = nullptr;      // null: no input at all
  RenderBackend* renderer = nullptr; // null: nothing drawn (headless)
  AudioBackend* audio = nullptr;     // null: silent
  KeyValueStore* store = nullptr;    // the persistent store
  Resources* resources = nullptr;    // named text resources under assets/
  // Platform services (src/engine/services/); null: the platform has none.
  GameServices* gameServices = nullptr;  // sign-in, leaderboards, achievements, share, review
  RecordingService* recording = nullptr; // gameplay recording
  WebBrowser* browser = nullptr;         // opens web addresses
  DisplayControl* display = nullptr;     // frame rate and vertical sync
};

}  // namespace engine
