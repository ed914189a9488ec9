#pragma once

namespace engine {

class AudioBackend;
class Clock;
class InputSource;
class KeyValueStore;
class RenderBackend;
class Resources;

// What the platform lends a world. The windowed and headless backends fill it
// differently; a null renderer means nothing is drawn. None is owned here.
struct Services {
  Clock* clock = nullptr;            // required
  InputSource* input = nullptr;      // null: no input at all
  RenderBackend* renderer = nullptr; // null: nothing drawn (headless)
  AudioBackend* audio = nullptr;     // null: silent
  KeyValueStore* store = nullptr;    // the persistent store
  Resources* resources = nullptr;    // named text resources under assets/
};

}  // namespace engine
