// The hero: its set-up, the per-frame and per-step drivers, and small helpers.
// The states, motion, contacts and life are in PlayerStates.cpp, PlayerMotion.cpp,
// PlayerContacts.cpp and PlayerLife.cpp.
#include "game/player/PlayerManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/camera/MapBounds.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/player/PlayerPhysicsManager.h"
#include "game/services/PlatformManager.h"

namespace game {

namespace {

// An unset reference gives null instead of failing here, which leaves it to InitReferences to
// report which part is missing. Children are searched too, so an Animator may sit below the object
// named in the scene data.
template <class T>
T* ComponentOf(const engine::ObjectRef& object) {
  return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

// The strings are the names under which the scene data gives the parts; changing one cuts that
// part off from existing scenes, and Start then fails on it.
void PlayerManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sprite", sprite);
  visitor.Field("shine", shine);
  visitor.Field("pinkBow", pinkBow);
  visitor.Field("lightHelmet", lightHelmet);
  visitor.Field("stepEmitter", stepEmitter);
  visitor.Field("smokeEmitter", smokeEmitter);
  visitor.Field("dieEmitter", dieEmitter);
  visitor.Field("hitEmitter", hitEmitter);
  visitor.Field("appearEmitter", appearEmitter);
  visitor.Field("physicsTopRightGO", physicsTopRightGO);
  visitor.Field("physicsTopLeftGO", physicsTopLeftGO);
  visitor.Field("physicsBottomRightGO", physicsBottomRightGO);
  visitor.Field("physicsBottomLeftGO", physicsBottomLeftGO);
  visitor.Field("physicsBottomGO", physicsBottomGO);
  visitor.Field("physicsTopGO", physicsTopGO);
}

// The references must come first: InitValues already uses the renderers, the body and, through
// Easy and Dark, the parameters.
void PlayerManager::Start() {
  time = WallClock();
  InitReferences();
  InitValues();
}

void PlayerManager::InitReferences() {
  gameManager = &RequireWithTag<GameManager>("GameManager", "GameManager");
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");

  body = gameObject().GetComponent<engine::Rigidbody>();
  boxCollider = gameObject().GetComponent<engine::BoxCollider>();
  sphereCollider = gameObject().GetComponent<engine::SphereCollider>();
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!body || !boxCollider || !sphereCollider || !audioSource)
    FailData("the hero needs a Rigidbody, a BoxCollider, a SphereCollider and an AudioSource on its object");

  spriteAnimator = ComponentOf<engine::Animator>(sprite);
  spriteRenderer = ComponentOf<engine::SpriteRenderer>(sprite);
  shineAnimator = ComponentOf<engine::Animator>(shine);
  shineRenderer = ComponentOf<engine::SpriteRenderer>(shine);
  pinkBowRenderer = ComponentOf<engine::SpriteRenderer>(pinkBow);
  lightHelmetRenderer = ComponentOf<engine::SpriteRenderer>(lightHelmet);
  if (!spriteAnimator || !spriteRenderer) FailData("`sprite` needs an Animator and a SpriteRenderer");
  // The shine's Animator is not demanded, unlike its renderer, which is why SetPause tests
  // shineAnimator before using it.
  if (!shineRenderer || !pinkBowRenderer || !lightHelmetRenderer)
    FailData("`shine`, `pinkBow` and `lightHelmet` each need a SpriteRenderer");
  // Checked once at set-up, so a controller that lacks a state fails at the start of the level and
  // not in the middle of play, when that animation is first wanted.
  for (const char* state : {"NubboRun", "NubboJump", "NubboJumpLeft", "NubboFall", "NubboDash", "NubboStop",
                            "NubboSlide", "NubboWall", "NubboWallLeft", "NubboExplosion"})
    if (!spriteAnimator->HasState(state))
      FailData("the animator controller \"" + spriteAnimator->Controller() + "\" has no state \"" + state + "\"");

  stepParticles = ComponentOf<engine::ParticleSystem>(stepEmitter);
  smokeParticles = ComponentOf<engine::ParticleSystem>(smokeEmitter);
  dieParticles = ComponentOf<engine::ParticleSystem>(dieEmitter);
  hitParticles = ComponentOf<engine::ParticleSystem>(hitEmitter);
  appearParticles = ComponentOf<engine::ParticleSystem>(appearEmitter);
  if (!stepParticles || !smokeParticles || !dieParticles || !hitParticles || !appearParticles)
    FailData("each of the five emitters needs a ParticleSystem");

  // Each row pairs the scene object with the member to fill. Both are pointers, so the loop below
  // writes straight into the hero's own handles.
  const std::array<std::pair<const engine::ObjectRef*, engine::Ref<PlayerPhysicsManager>*>, 6> sensors{{
      {&physicsTopRightGO, &physicsTopRight},
      {&physicsTopLeftGO, &physicsTopLeft},
      {&physicsBottomRightGO, &physicsBottomRight},
      {&physicsBottomLeftGO, &physicsBottomLeft},
      {&physicsBottomGO, &physicsBottom},
      {&physicsTopGO, &physicsTop},
  }};
  for (const auto& [object, sensor] : sensors) {
    *sensor = *object ? (*object)->GetComponent<PlayerPhysicsManager>() : nullptr;
    // The null check covers both an unset object and one without the component.
    if (!*sensor) FailData("each of the six sensor objects needs a PlayerPhysicsManager");
  }

  // The list is taken once; an enemy that gets its tag after this moment is not added here.
  for (engine::GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) enemies.emplace_back(enemy);
  terrainMask = world().Physics().LayerMask({"Terrain"});
  // May stay empty in a scene without a map; UpdateFallOut then does nothing.
  mapBounds = MapBounds::Find(world());
}

void PlayerManager::InitValues() {
  playerState = PlayerState::appear;
  playerHarm = OnOff::on;
  playerDirection = Direction::right;
  justAppear = true;
  startRecording = true;
  ClearDeadlines();
  ResetLifes();
  // Sets the worn parts both on and off, which ShowWornParts does not, so this is where a part
  // that does not belong to the level gets hidden.
  pinkBowRenderer->SetEnabled(Easy());
  lightHelmetRenderer->SetEnabled(Dark());
  // The place where the scene put the hero, to which Reset returns him.
  startPosition = transform().Position();
  // Until the first unpaused Update the hero is hidden and kinematic, so he neither shows nor
  // falls while the level waits to begin.
  if (!started) {
    SetSpriteVisible(false);
    body->SetKinematic(true);
  }
}

// The names leave out the `physics` prefix of the members. An unknown name gives null, so callers
// have to check.
PlayerPhysicsManager* PlayerManager::Sensor(std::string_view name) const {
  if (name == "TopRight") return physicsTopRight.Get();
  if (name == "TopLeft") return physicsTopLeft.Get();
  if (name == "BottomRight") return physicsBottomRight.Get();
  if (name == "BottomLeft") return physicsBottomLeft.Get();
  if (name == "Bottom") return physicsBottom.Get();
  if (name == "Top") return physicsTop.Get();
  return nullptr;
}

// The order matters: the clock first, as the deadlines are compared with it, then held contacts,
// which may change the state, and only then the updates that read it.
void PlayerManager::Update() {
  time = WallClock();
  // The clock is refreshed even in a pause; FixTimes makes up for that by shifting the deadlines.
  if (Paused()) return;
  if (heldDue) DeliverHeld();
  // Appear lasts only until the first unpaused frame, both at the start of the level and after
  // Reset.
  if (playerState == PlayerState::appear) SetState(PlayerState::fall, false);
  // The first frame only brings the hero into play. Its early return leaves the other updates, and
  // the recording request from InitValues, to the next frame.
  if (!started) {
    SetSpriteVisible(true);
    body->SetKinematic(false);
    ShowAppearParticles();
    started = true;
    return;
  }

  // What the controls asked for this frame is what the next frame's physics steps apply.
  jumpBoostHeld = jumpBoostAsked;
  // The request lasts one frame, so the boost stops by itself unless the controls ask again.
  jumpBoostAsked = false;
  jumpBoostReleased = false;

  // Comes before UpdateHarm: when the fall kills, Hit clears harmEndTime, and UpdateHarm then
  // leaves the hero alone in the same frame.
  UpdateFallOut();
  UpdateHarm();
  UpdateSprite();
  UpdateRotation();
  UpdateStepParticles();
  UpdateCameraZoom();
  UpdateRecording();

  // The row is looked up last, so a state entered earlier in this frame already runs its own step.
  // A state without a step has a null pointer here.
  if (const auto step = Row(playerState).step) (this->*step)();
}

void PlayerManager::FixedUpdate() {
  time = WallClock();  // the frame's clock: fixed steps run at the start of the frame
  // A request used up by a single physics step, and served before the ground and wall decision.
  if (uprightPending) {
    uprightPending = false;
    transform().SetRotation(engine::Quat::Identity());
  }
  if (!fixedPaused) ApplyJumpBoost();
  UpdateGroundAndWall();
  // Set at the end of the step, so Update delivers the contacts only after the hero has had a full
  // step in motion. If a frame passes without a physics step, they wait for a later one.
  if (!fixedPaused && !heldContacts.empty()) heldDue = true;
}

// The game manager's pause, which stops Update. It is separate from fixedPaused, which SetPause
// sets and which governs the boost and the holding of contacts.
bool PlayerManager::Paused() const { return gameManager->GetPause(); }

float PlayerManager::FrameTime() const { return world().time.deltaTime; }

bool PlayerManager::Easy() const { return parameters->difficulty == Difficulty::milky; }

bool PlayerManager::Dark() const { return parameters->dark; }

void PlayerManager::PlaySound(const char* sound) { audioManager->PlaySound(sound, audioSource.Get(), true); }

void PlayerManager::PlaySoundNoSource(const char* sound) { audioManager->PlaySound(sound, nullptr, false); }

void PlayerManager::StopRunSound() { audioManager->StopSound(audioSource.Get()); }

void PlayerManager::SetSpriteVisible(bool visible) { spriteRenderer->SetEnabled(visible); }

bool PlayerManager::SpriteVisible() const { return spriteRenderer->IsEnabled(); }

// Only switches on the parts this level calls for; it never hides one.
void PlayerManager::ShowWornParts() {
  if (Easy()) pinkBowRenderer->SetEnabled(true);
  if (Dark()) lightHelmetRenderer->SetEnabled(true);
}

void PlayerManager::HideWornParts() {
  pinkBowRenderer->SetEnabled(false);
  lightHelmetRenderer->SetEnabled(false);
}

// Must run after the sprite has changed, as it copies the sprite's state; this makes the bow and
// the helmet blink together with the hero.
void PlayerManager::MatchWornPartsToSprite() {
  if (Easy()) pinkBowRenderer->SetEnabled(SpriteVisible());
  if (Dark()) lightHelmetRenderer->SetEnabled(SpriteVisible());
}

// Any letter other than 'B' gives the sphere, so there is always a collider to return.
engine::Collider& PlayerManager::MainCollider() const {
  if (activeCollider == 'B') return *boxCollider;
  return *sphereCollider;
}

// Clears the linear velocity only; the spin is left as it is.
void PlayerManager::ResetVelocity() { body->SetVelocity({}); }

int PlayerManager::ReadCounter(const char* key) const { return platformManager->StoredCount(key); }

// The value is stored as decimal text, while ReadCounter gets it back as a number.
void PlayerManager::WriteCounter(const char* key, int value) const {
  platformManager->SetValue(key, std::to_string(value));
}

void PlayerManager::ReportAchievement(int index) const {
  platformManager->ReportAchievement(PlatformManager::GameId(index));
}

}  // namespace game
