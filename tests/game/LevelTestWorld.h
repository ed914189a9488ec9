#pragma once
// A level in code: the managers, a stand-in hero and door, the display, the
// pause and restart buttons, and stand-in level objects that write every call
// the level controller makes into one shared log.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "GameTestWorld.h"

namespace gametest {

inline std::string FloatText(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", double(v));
  return buffer;
}

// Writes "<label>.SetPause(true)", "<label>.FixTimes(0.5)", "<label>.Reset" into the log.
class StandIn : public game::LevelObject {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;
  std::string_view TypeName() const override { return "StandIn"; }
  void SetPause(bool state) override { log->push_back(label + ".SetPause(" + (state ? "true" : "false") + ")"); }
  void FixTimes(float increment) override { log->push_back(label + ".FixTimes(" + FloatText(increment) + ")"); }
  void Reset() override { log->push_back(label + ".Reset"); }
};

class HeroStandIn : public game::LevelHero {
 public:
  std::vector<std::string>* log = nullptr;
  PlayerState playerState = PlayerState::run;
  int lifes = 3;
  std::string_view TypeName() const override { return "HeroStandIn"; }
  PlayerState GetPlayerState() const override { return playerState; }
  int GetLifes() const override { return lifes; }
  void Hit(int hits, bool forced) override {
    log->push_back("Player.Hit(" + std::to_string(hits) + (forced ? ", forced)" : ")"));
  }
  void SetPause(bool state) override { log->push_back(std::string("Player.SetPause(") + (state ? "true" : "false") + ")"); }
  void FixTimes(float increment) override { log->push_back("Player.FixTimes(" + FloatText(increment) + ")"); }
  void Reset() override { log->push_back("Player.Reset"); }
};

struct LevelTestWorld : GameTestWorld {
  std::vector<std::string> log;
  HeroStandIn* hero = nullptr;

  // A level object tagged `tag`, logging as `label` (the tag when empty).
  engine::GameObject& AddObject(const std::string& tag, std::string label = "") {
    engine::GameObject& o = Dormant(label.empty() ? tag : label, tag);
    StandIn& s = o.AddComponent<StandIn>();
    s.log = &log;
    s.label = label.empty() ? tag : label;
    world.WakeTree(o);
    return o;
  }

  // Everything a level scene needs except its level objects; the level
  // controller comes last, so objects added before Start() are found.
  void AddLevelBase(int levelId) {
    AddManagers();
    parameters->levelId = levelId;

    engine::GameObject& heroObject = Dormant("Hero", "Player");
    hero = &heroObject.AddComponent<HeroStandIn>();
    hero->log = &log;
    world.WakeTree(heroObject);
    AddObject("Door");
    AddDisplay();
  }

  // The level with the objects `addObjects` makes, after its first frame.
  void StartLevel(int levelId, const std::function<void()>& addObjects = {}) {
    AddLevelBase(levelId);
    if (addObjects) addObjects();
    AddGameManager();
    world.Frame();
    log.clear();
  }
};

}  // namespace gametest
